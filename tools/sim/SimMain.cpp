// plonkit-sim: the real game, headless, for people. Runs N frames with a fixed seed, plays
// scripted input, writes PNG screenshots and JSON dumps at chosen frames, or plays whole
// games with a bot that checks the board after every frame.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <map>

#include "Autoplay.h"
#include "SimOptions.h"
#include "SimScreenshots.h"
#include "SimScript.h"
#include "engine/base/Log.h"
#include "harness/GameHarness.h"

namespace {

int UsageError(const std::string& error) {
    std::cerr << "plonkit-sim: " << error << "\n" << SimUsage();
    return kExitUsage;
}

// Plays whole games with the bot and turns the way they stopped into an exit status. The game has
// to be loaded first, since RunAutoplay starts from a booted harness.
int Autoplay(GameHarness& h, const SimOptions& opt) {
    if (!h.BootToGame()) {
        std::cerr << "plonkit-sim: the game did not finish loading\n";
        return kExitFailed;
    }
    AutoplayConfig cfg;
    cfg.games = opt.autoplayGames;
    // Without --seed the bot still draws from a fixed seed, while the harness is given the unset
    // seed as it is.
    cfg.seed = opt.seed.value_or(1);
    cfg.maxFrames = opt.autoplayMaxFrames;
    cfg.policy = opt.policy;
    AutoplayResult r = RunAutoplay(h, cfg);
    // These two stops carry a report for stderr; the summary goes to stdout however the run ended,
    // so it can be piped on its own.
    if (r.stop == AutoplayStop::BrokenInvariant || r.stop == AutoplayStop::GameQuit) {
        std::cerr << r.report << "\n";
    }
    std::cout << AutoplaySummary(cfg, r) << std::flush;
    switch (r.stop) {
        case AutoplayStop::Done:
            return kExitOk;
        case AutoplayStop::FrameCap:
            return kExitStopped;
        case AutoplayStop::BrokenInvariant:
        case AutoplayStop::GameQuit:
            break;
    }
    return kExitFailed;
}

// Runs the script frame by frame and writes the files asked for. A failed command or file ends the
// run at once with kExitFailed, without the closing summary.
int PlainRun(GameHarness& h, const SimOptions& opt, SimScript& script) {
    std::string error;
    // Keyed by frame so that each turn of the loop finds its own files; a multimap because several
    // files may be asked for at the same frame.
    std::multimap<int, std::string> shots(opt.shots.begin(), opt.shots.end());
    std::multimap<int, std::string> dumps(opt.dumps.begin(), opt.dumps.end());
    // The last frame that ran: --frames, or the frame in which the game quit.
    int last = opt.frames;
    // Frames count from 1, so --frames 0 runs none and leaves last at 0; every picture or dump
    // asked for is then reported as cut off.
    for (int frame = 1; frame <= opt.frames; ++frame) {
        // Script input goes in before the step, so a picture of frame 30 already shows what the
        // commands of frame 30 led to.
        if (!script.RunFrame(frame, h, &error)) {
            std::cerr << "plonkit-sim: " << error << "\n";
            return kExitFailed;
        }
        for (const std::string& w : script.Warnings()) {
            std::cerr << "plonkit-sim: " << w << "\n";
        }
        h.Step();
        for (auto [it, end] = shots.equal_range(frame); it != end; ++it) {
            if (!h.Screenshot(it->second)) {
                std::cerr << "plonkit-sim: cannot write " << it->second << "\n";
                return kExitFailed;
            }
        }
        for (auto [it, end] = dumps.equal_range(frame); it != end; ++it) {
            std::ofstream out(it->second);
            out << h.DumpJson() << "\n";
            // A file that could not be opened leaves the stream failed too, so this one test
            // covers opening and writing.
            if (!out) {
                std::cerr << "plonkit-sim: cannot write " << it->second << "\n";
                return kExitFailed;
            }
        }
        // Tested after the files are written, so the frame in which the game quits still gets its
        // pictures and dumps.
        if (h.HasQuit()) {
            last = frame;
            break;
        }
    }
    // Whatever was asked for after the last frame never happened: say so.
    const char* why = h.HasQuit() ? " (the game quit)" : " (--frames)";
    int status = kExitOk;
    if (const SimCommand* c = script.FirstCutOffAfter(last)) {
        std::cerr << "plonkit-sim: STOPPED at frame " << last << why << " before the script's line "
                  << c->line << " (frame " << c->frame << ") was done\n";
        status = kExitStopped;
    }
    for (const auto* list : {&opt.shots, &opt.dumps}) {
        for (const auto& [frame, file] : *list) {
            // With --frames 100 and a shot at 150, last is 100 and 150 > 100, so the file is named
            // and the status becomes kExitStopped.
            if (frame > last) {
                std::cerr << "plonkit-sim: STOPPED at frame " << last << why << " before " << file
                          << " (frame " << frame << ") was written\n";
                status = kExitStopped;
            }
        }
    }
    // These are the numbers asked for, not the numbers done; the STOPPED ending marks the
    // difference.
    std::cout << "frames " << last << ", script commands " << script.Commands().size()
              << ", screenshots " << opt.shots.size() << ", dumps " << opt.dumps.size()
              << (h.HasQuit() ? ", the game quit" : "")
              << (status == kExitOk ? "" : ", STOPPED before all was done") << "\n";
    return status;
}

// Options and script are read before the harness is built, so a mistake in either ends with the
// usage text and kExitUsage without starting the game.
int Run(int argc, char** argv) {
    SimOptions opt;
    std::string error;
    if (!ParseSimOptions(argc, argv, &opt, &error)) {
        return UsageError(error);
    }
    if (opt.help) {
        std::cout << SimUsage();
        return kExitOk;
    }
    SimScript script;
    if (!opt.script.empty() && !script.Load(opt.script, &error)) {
        return UsageError(error);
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
    cfg.online = !opt.offline;
    cfg.adSeconds = 1.0f;
    // Left alone when no answer was given, so that the default in HarnessConfig stands.
    if (opt.consentAnswer) {
        cfg.consentAnswer = *opt.consentAnswer;
    }
    cfg.tcfString = opt.tcf;
    cfg.consentRegion = opt.consentRegion;
    GameHarness h(cfg);
    // The script is empty in an autoplay run, because ParseSimOptions refuses the two together.
    return opt.autoplayGames > 0 ? Autoplay(h, opt) : PlainRun(h, opt, script);
}

}  // namespace

int main(int argc, char** argv) {
    // Every failure ends with a message and a status, never with an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "plonkit-sim: " << e.what() << "\n";
    } catch (...) {
        std::cerr << "plonkit-sim: stopped by an unknown failure\n";
    }
    return kExitFailed;
}
