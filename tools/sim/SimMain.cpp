// plonkit-sim: the real game, headless, for people. Runs N frames with a fixed seed, plays
// scripted input, writes PNG screenshots and JSON dumps at chosen frames, or plays whole
// games with a bot that checks the board after every frame.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>

#include "Autoplay.h"
#include "SimOptions.h"
#include "SimScreenshots.h"
#include "SimScript.h"
#include "engine/base/Log.h"
#include "harness/GameHarness.h"

int main(int argc, char** argv) {
    SimOptions opt;
    std::string error;
    if (!ParseSimOptions(argc, argv, &opt, &error)) {
        if (!error.empty()) {
            std::cerr << "plonkit-sim: " << error << "\n";
        }
        std::cerr << SimUsage();
        return error.empty() ? 0 : 2;
    }
    SimScript script;
    if (!opt.script.empty() && !script.Load(opt.script, &error)) {
        std::cerr << "plonkit-sim: " << error << "\n";
        return 2;
    }
    engine::Log::SetEcho(!opt.quiet);
    if (!opt.shots.empty()) {
        InstallSimScreenshots();  // pixels are decoded only when pictures are asked for
    }

    HarnessConfig cfg;
    cfg.dataDir = opt.dataDir;
    cfg.width = opt.width;
    cfg.height = opt.height;
    cfg.clock = opt.clock;
    cfg.lang = opt.lang;
    cfg.seed = opt.seed;
    cfg.storeSets = opt.sets;
    cfg.desktopServices = opt.desktopServices;
    cfg.adSeconds = 1.0f;
    try {
        GameHarness h(cfg);
        if (opt.autoplayGames > 0) {
            if (!h.BootToGame()) {
                std::cerr << "plonkit-sim: the game did not finish loading\n";
                return 1;
            }
            AutoplayResult r = RunAutoplay(h, opt.autoplayGames, opt.seed.value_or(1),
                                           static_cast<int64_t>(opt.frames) > 0
                                               ? static_cast<int64_t>(opt.frames) * 1000
                                               : 50'000'000);
            if (!r.ok) {
                std::cerr << r.report << "\n";
            }
            double fps = r.seconds > 0 ? static_cast<double>(r.frames) / r.seconds : 0.0;
            std::printf(
                "games %d, frames %lld, merges %lld, highest number %d, %.0f frames per second%s\n",
                r.games, static_cast<long long>(r.frames), static_cast<long long>(r.merges),
                r.highestNumber, fps, r.ok ? "" : ", STOPPED at a broken invariant");
            return r.ok ? 0 : 1;
        }
        std::multimap<int, std::string> shots(opt.shots.begin(), opt.shots.end());
        std::multimap<int, std::string> dumps(opt.dumps.begin(), opt.dumps.end());
        for (int frame = 1; frame <= opt.frames; ++frame) {
            if (!script.RunFrame(frame, h, &error)) {
                std::cerr << "plonkit-sim: " << error << "\n";
                return 1;
            }
            h.Step();
            for (auto [it, end] = shots.equal_range(frame); it != end; ++it) {
                if (!h.Screenshot(it->second)) {
                    std::cerr << "plonkit-sim: cannot write " << it->second << "\n";
                    return 1;
                }
            }
            for (auto [it, end] = dumps.equal_range(frame); it != end; ++it) {
                std::ofstream out(it->second);
                out << h.DumpJson() << "\n";
                if (!out) {
                    std::cerr << "plonkit-sim: cannot write " << it->second << "\n";
                    return 1;
                }
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "plonkit-sim: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
