// plonkit_crashloop: the long run of the crash test. Kills the files child many times at
// random moments and reports how many board and calendar files were found damaged.
//
//   plonkit_crashloop [--kills N] [--period-ms MS] [--max-delay-ms MS] [--seed S]
//                     [--folder DIR] [--child PATH]
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "CrashLoop.h"
#include "engine/base/Paths.h"

// Turns the options into one crashloop::Run call and prints the counts that come back; the
// starting, killing and checking all happen behind that call. Without --folder it works in a new
// temporary folder and removes it at the end, while a folder given by the caller stays in place.
// The exit code is 2 when the arguments or the temporary folder fail.
int main(int argc, char** argv) {
    crashloop::Options o;
    o.kills = 1000;
    o.childPath = engine::Paths::ExecutableDir() + "/plonkit_files_child";
    bool keepFolder = false;
    for (int i = 1; i < argc; ++i) {
        // Takes the value after the current option by advancing the loop's own i, captured by
        // reference, so the loop does not read that value as an option. With no argument left it
        // ends the process with code 2.
        auto next = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (!std::strcmp(argv[i], "--kills")) {
            o.kills = std::atoi(next());
        } else if (!std::strcmp(argv[i], "--period-ms")) {
            o.periodMs = std::atoi(next());
        } else if (!std::strcmp(argv[i], "--max-delay-ms")) {
            o.maxDelayMs = std::atoi(next());
        } else if (!std::strcmp(argv[i], "--seed")) {
            o.seed = std::strtoull(next(), nullptr, 10);
        } else if (!std::strcmp(argv[i], "--folder")) {
            o.folder = next();
            keepFolder = true;
        } else if (!std::strcmp(argv[i], "--child")) {
            o.childPath = next();
        } else {
            std::fprintf(stderr,
                         "usage: %s [--kills N] [--period-ms MS] [--max-delay-ms MS] [--seed S] "
                         "[--folder DIR] [--child PATH]\n",
                         argv[0]);
            return 2;
        }
    }
    if (o.folder.empty()) {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and tmpl
        // holds the real folder name only after the call.
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "plonkit-crashloop-XXXXXX").string();
        if (mkdtemp(tmpl.data()) == nullptr) {
            std::perror("mkdtemp");
            return 2;
        }
        o.folder = tmpl;
    }

    auto start = std::chrono::steady_clock::now();
    crashloop::Result r = crashloop::Run(o);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::printf("kills: %d (seed %llu, writer period %d ms, kill within %d ms)\n", r.kills,
                static_cast<unsigned long long>(o.seed), o.periodMs, o.maxDelayMs);
    std::printf("bad board files: %d\nbad calendar files: %d\nchild failures: %d\n",
                r.badBoardFiles, r.badDailyFiles, r.childFailures);
    std::printf("kills after which the board file had changed: %d, the calendar: %d\n",
                r.boardChanged, r.dailyChanged);
    std::printf("kills that caught a write in progress (temporary file left): %d\n",
                r.leftoverTempFiles);
    std::printf("states asked for: board %d, calendar %d\nelapsed: %.1f s\n", r.boardStates,
                r.dailyStates, seconds);
    for (const std::string& p : r.problems) {
        std::printf("problem: %s\n", p.c_str());
    }
    if (!keepFolder) {
        // With the error_code overload a failed removal neither throws nor changes the exit code.
        std::error_code ec;
        std::filesystem::remove_all(o.folder, ec);
    }
    // A kill count other than the one asked for fails the run even without damage: 990 of 1000
    // kills with all three counters at 0 still gives exit code 1.
    const bool bad = r.badBoardFiles + r.badDailyFiles + r.childFailures > 0 || r.kills != o.kills;
    return bad ? 1 : 0;
}
