/*
 * Turns the command line into a SimOptions, or into one message saying what is wrong with it.
 * ParseSimOptions walks the arguments once, using the small helpers above it to check numbers,
 * frame and file pairs, language tags and store values. When all are read it refuses combinations
 * that do not belong together. The first problem ends the parse and may leave the options half
 * filled, so they are to be used only after a true result.
 */
#include "SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/base/Clock.h"

namespace {

// A whole decimal number within [lo, hi], nothing before or after it.
template <class T>
bool ParseBounded(const std::string& s, T lo, T hi, T* out) {
    // Parsed into a local so that a refused text leaves the caller's value as it was.
    T v{};
    const char* end = s.data() + s.size();
    // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are both refused. A
    // number too big for T comes back as an error in ec instead of wrapping.
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // ptr != end catches trailing text: "12x" parses as 12 but stops at the x.
    if (s.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) {
        return false;
    }
    *out = v;
    return true;
}

// "FRAME:FILE" with a frame the run can reach.
bool ParseFrameFile(const std::string& s, std::pair<int, std::string>* out) {
    // Split at the first colon, so the file name may hold more of them: "30:C:/a.png" is frame 30
    // and file "C:/a.png". An empty name is refused here, an empty frame by ParseBounded.
    size_t colon = s.find(':');
    if (colon == std::string::npos || colon + 1 >= s.size()) {
        return false;
    }
    int frame = 0;
    if (!ParseBounded(s.substr(0, colon), 1, kMaxRunFrames, &frame)) {
        return false;
    }
    *out = {frame, s.substr(colon + 1)};
    return true;
}

// Checks only length and characters, not whether such a language exists. The ranges are spelled
// out so that the answer does not depend on the C locale.
bool IsLanguageTag(const std::string& s) {
    if (s.empty() || s.size() > 35) {
        return false;
    }
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// The harness stores an integer text as a 32-bit integer and a decimal text as a float;
// a value that would be cut down to fit, or that is not a finite number, is refused here
// rather than stored as something else.
bool CheckStoreValue(const std::string& value, std::string* why) {
    // Skips one leading sign. An empty text or a lone sign has no digits after it, so it does not
    // count as an integer and goes on to the decimal test.
    size_t digitsFrom = !value.empty() && (value[0] == '-' || value[0] == '+') ? 1 : 0;
    bool integerShape = value.size() > digitsFrom;
    for (size_t i = digitsFrom; i < value.size(); ++i) {
        integerShape = integerShape && value[i] >= '0' && value[i] <= '9';
    }
    if (integerShape) {
        // ParseBounded takes a minus but no plus, so "+5" is handed on as "5". Reading value[0] is
        // fine here, since integerShape is true only for a text with at least one digit.
        std::string digits = value[0] == '+' ? value.substr(1) : value;
        int32_t v = 0;
        if (!ParseBounded(digits, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max(), &v)) {
            *why = "an integer outside -2147483648..2147483647";
            return false;
        }
        return true;
    }
    char* end = nullptr;
    float f = std::strtof(value.c_str(), &end);
    // Only a text that strtof reads to its end is judged as a number: "1e50" overflows to infinity
    // and is refused, as are "inf" and "nan". Something like "1e50x" is plain text and passes.
    if (!value.empty() && end != nullptr && *end == '\0' && !std::isfinite(f)) {
        *why = "not a finite number";
        return false;
    }
    return true;
}

}  // namespace

const char* BotPolicyName(BotPolicy p) {
    return p == BotPolicy::Greedy ? "greedy" : "random";
}

// The limits and defaults are typed into this text and into the messages below, so a change to a
// constant such as kMaxRunFrames has to be repeated in both.
const char* SimUsage() {
    return "usage: plonkit-sim [--frames N] [--seed S] [--data DIR] [--size WxH]\n"
           "                   [--clock \"YYYY-MM-DD HH:MM:SS\"] [--lang TAG] [--set "
           "KEY=VALUE]...\n"
           "                   [--shot FRAME:FILE.png]... [--dump FRAME:FILE.json]...\n"
           "                   [--script FILE] [--offline] [--quiet] [--recording-services]\n"
           "                   [--consent \"N#a#b\"] [--tcf STRING] [--consent-region 0|1]\n"
           "       plonkit-sim --autoplay GAMES [--policy random|greedy] [--max-frames N]\n"
           "                   [--seed S] [--data DIR] [--size WxH] [--clock ...] [--lang TAG]\n"
           "                   [--set KEY=VALUE]... [--offline] [--quiet] [--recording-services]\n"
           "  --frames N       length of a plain run (default 600; at most 1000000000)\n"
           "  --autoplay GAMES a bot plays whole games, checking the board after every frame\n"
           "  --policy         random drags (default) or greedy drags toward merges\n"
           "  --max-frames N   frame cap of --autoplay (default 100000000)\n"
           "  --offline        the network is reported as disconnected\n"
           "  --consent TEXT   the consent question's answer, sent when the game asks\n"
           "                   (default 0#desktop#desktop: no confirmation needed)\n"
           "  --tcf STRING     the consent string the consent dialog stored (default none)\n"
           "  --consent-region the device is (1) or is not (0, default) in a consent region\n"
           "a run ends early when the game quits (its quit dialog, deleting the player's data)\n"
           "exit status: 0 done, 1 failed (broken invariant, game not loaded, file not\n"
           "written), 2 bad options or script, 3 stopped by a cap before all was done\n";
}

// A repeated option replaces its earlier value, except --set, --shot and --dump, which add to
// their lists. argv[0], the program's name, is skipped.
bool ParseSimOptions(int argc, const char* const* argv, SimOptions* o, std::string* error) {
    // Returns false so that a caller can store the message and leave in one statement.
    auto fail = [error](const std::string& what) {
        *error = what;
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::string v;
        // The option's value; a missing one is an error of its own.
        auto value = [&](std::string* out) {
            // The next argument is taken whatever it looks like: "--data --quiet" makes "--quiet"
            // the folder. Advancing i keeps the loop from reading the value as an option.
            if (i + 1 >= argc) {
                return fail(a + " needs a value");
            }
            *out = argv[++i];
            return true;
        };
        if (a == "--frames") {
            if (!value(&v)) {
                return false;
            }
            if (!ParseBounded(v, 0, kMaxRunFrames, &o->frames)) {
                return fail("--frames takes a number of frames from 0 to 1000000000");
            }
            // Remembered apart from the number, because --frames 600 looks just like the default
            // and must still be refused with --autoplay.
            o->framesGiven = true;
        } else if (a == "--seed") {
            int s = 0;
            if (!value(&v)) {
                return false;
            }
            if (!ParseBounded(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                              &s)) {
                return fail("--seed takes a whole number (32 bits)");
            }
            o->seed = s;
        } else if (a == "--data") {
            if (!value(&o->dataDir)) {
                return false;
            }
            if (o->dataDir.empty()) {
                return fail("--data takes a folder");
            }
        } else if (a == "--size") {
            if (!value(&v)) {
                return false;
            }
            size_t x = v.find('x');
            // "1280x720" splits at index 4 into 1280 and 720. The npos test has to come first, as
            // npos + 1 wraps to 0 and would pass the whole text as the height.
            if (x == std::string::npos || !ParseBounded(v.substr(0, x), 16, 8192, &o->width) ||
                !ParseBounded(v.substr(x + 1), 16, 8192, &o->height)) {
                return fail("--size takes WIDTHxHEIGHT in pixels, each from 16 to 8192");
            }
        } else if (a == "--clock") {
            engine::Clock::TimePoint t;
            if (!value(&o->clock)) {
                return false;
            }
            // The parsed time is dropped; this call only proves the text readable, and the text
            // itself is what the options keep.
            if (!engine::Clock::ParseLocal(o->clock, &t)) {
                return fail(
                    "--clock takes a local date and time \"YYYY-MM-DD HH:MM:SS\" (years 1900 to "
                    "2200)");
            }
        } else if (a == "--lang") {
            if (!value(&o->lang)) {
                return false;
            }
            if (!IsLanguageTag(o->lang)) {
                return fail("--lang takes a language tag such as en_US (letters, digits, _, -)");
            }
        } else if (a == "--set") {
            if (!value(&v)) {
                return false;
            }
            size_t eq = v.find('=');
            // The first equals sign splits, so "a=b=c" is key "a" with value "b=c", and an empty
            // value is allowed. Its position is also the key's length, hence the comparison with
            // 256.
            if (eq == std::string::npos || eq == 0 || eq > 256) {
                return fail("--set takes KEY=VALUE (a key of 1 to 256 bytes)");
            }
            std::string why;
            if (!CheckStoreValue(v.substr(eq + 1), &why)) {
                return fail("--set " + v.substr(0, eq) + ": the value is " + why);
            }
            o->sets.push_back({v.substr(0, eq), v.substr(eq + 1)});
        } else if (a == "--shot" || a == "--dump") {
            std::pair<int, std::string> ff;
            if (!value(&v)) {
                return false;
            }
            if (!ParseFrameFile(v, &ff)) {
                return fail(a + " takes FRAME:FILE with a frame from 1 to 1000000000");
            }
            (a == "--shot" ? o->shots : o->dumps).push_back(ff);
        } else if (a == "--script") {
            if (!value(&o->script)) {
                return false;
            }
            if (o->script.empty()) {
                return fail("--script takes a file");
            }
        } else if (a == "--autoplay") {
            if (!value(&v)) {
                return false;
            }
            if (!ParseBounded(v, 1, kMaxAutoplayGames, &o->autoplayGames)) {
                return fail("--autoplay takes a number of games from 1 to 1000000");
            }
        } else if (a == "--max-frames") {
            if (!value(&v)) {
                return false;
            }
            // ParseBounded deduces T from both bounds and the target, so the bounds are made
            // int64_t to match autoplayMaxFrames.
            if (!ParseBounded(v, int64_t{1}, int64_t{kMaxRunFrames}, &o->autoplayMaxFrames)) {
                return fail("--max-frames takes a number of frames from 1 to 1000000000");
            }
            o->maxFramesGiven = true;
        } else if (a == "--policy") {
            if (!value(&v)) {
                return false;
            }
            if (v != "random" && v != "greedy") {
                return fail("--policy takes random or greedy");
            }
            // Only the two names get past the check above, so whatever is not greedy is random.
            o->policy = v == "greedy" ? BotPolicy::Greedy : BotPolicy::Random;
            o->policyGiven = true;
        } else if (a == "--offline") {
            o->offline = true;
        } else if (a == "--consent" || a == "--tcf") {
            if (!value(&v)) {
                return false;
            }
            if (v.size() > kMaxConsentBytes) {
                return fail(a + " takes at most " + std::to_string(kMaxConsentBytes) + " bytes");
            }
            if (a == "--consent") {
                o->consentAnswer = v;
            } else {
                o->tcf = v;
            }
        } else if (a == "--consent-region") {
            if (!value(&v)) {
                return false;
            }
            if (v != "0" && v != "1") {
                return fail("--consent-region takes 0 or 1");
            }
            o->consentRegion = v == "1";
        } else if (a == "--quiet") {
            o->quiet = true;
        } else if (a == "--recording-services") {
            o->desktopServices = false;
        } else if (a == "--help" || a == "-h") {
            // Help ends the parse at once: later arguments are not read and the combination checks
            // are skipped. A bad option before it still fails first.
            o->help = true;
            return true;
        } else {
            return fail("unknown option " + a);
        }
    }
    // Options that would be ignored in this kind of run are refused instead.
    if (o->consentAnswer && !o->desktopServices) {
        return fail("--consent is answered by the desktop services, not --recording-services");
    }
    // Tested after the loop so that the order of the options makes no difference. --autoplay
    // accepts no less than 1, so a count above 0 means that it was given.
    if (o->autoplayGames > 0) {
        if (o->framesGiven) {
            return fail(
                "--frames is the length of a plain run; --autoplay plays until its games are "
                "done or --max-frames frames have passed");
        }
        if (!o->script.empty() || !o->shots.empty() || !o->dumps.empty()) {
            return fail("--script, --shot and --dump belong to a plain run, not to --autoplay");
        }
    } else if (o->maxFramesGiven || o->policyGiven) {
        // The flags are tested, not the values, so even "--policy random", which only repeats the
        // default, is refused in a plain run.
        return fail("--max-frames and --policy go with --autoplay");
    }
    return true;
}
