#include "SimOptions.h"

#include <cstdlib>
#include <cstring>

namespace {

bool ParseInt(const std::string& s, int* out) {
    if (s.empty()) {
        return false;
    }
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < -2147483647L || v > 2147483647L) {
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

// "FRAME:FILE"
bool ParseFrameFile(const std::string& s, std::pair<int, std::string>* out) {
    size_t colon = s.find(':');
    if (colon == std::string::npos || colon + 1 >= s.size()) {
        return false;
    }
    int frame = 0;
    if (!ParseInt(s.substr(0, colon), &frame) || frame < 0) {
        return false;
    }
    *out = {frame, s.substr(colon + 1)};
    return true;
}

}  // namespace

const char* SimUsage() {
    return "usage: plonkit-sim --frames N [--seed S] [--data DIR] [--size WxH]\n"
           "                   [--clock \"YYYY-MM-DD HH:MM:SS\"] [--lang TAG] [--set "
           "KEY=VALUE]...\n"
           "                   [--shot FRAME:FILE.png]... [--dump FRAME:FILE.json]...\n"
           "                   [--script FILE] [--autoplay GAMES] [--quiet]\n";
}

bool ParseSimOptions(int argc, char** argv, SimOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string* v) {
            if (i + 1 >= argc) {
                *error = a + " needs a value";
                return false;
            }
            *v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--frames") {
            if (!value(&v) || !ParseInt(v, &o->frames) || o->frames < 0) {
                *error = "--frames takes a whole number of frames";
                return false;
            }
        } else if (a == "--seed") {
            int s = 0;
            if (!value(&v) || !ParseInt(v, &s)) {
                *error = "--seed takes a whole number";
                return false;
            }
            o->seed = s;
        } else if (a == "--data") {
            if (!value(&o->dataDir)) {
                return false;
            }
        } else if (a == "--size") {
            if (!value(&v)) {
                return false;
            }
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), &o->width) ||
                !ParseInt(v.substr(x + 1), &o->height) || o->width < 16 || o->height < 16 ||
                o->width > 8192 || o->height > 8192) {
                *error = "--size takes WIDTHxHEIGHT in pixels";
                return false;
            }
        } else if (a == "--clock") {
            if (!value(&o->clock)) {
                return false;
            }
        } else if (a == "--lang") {
            if (!value(&o->lang)) {
                return false;
            }
        } else if (a == "--set") {
            if (!value(&v)) {
                return false;
            }
            size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                *error = "--set takes KEY=VALUE";
                return false;
            }
            o->sets.push_back({v.substr(0, eq), v.substr(eq + 1)});
        } else if (a == "--shot" || a == "--dump") {
            std::pair<int, std::string> ff;
            if (!value(&v) || !ParseFrameFile(v, &ff)) {
                *error = a + " takes FRAME:FILE";
                return false;
            }
            (a == "--shot" ? o->shots : o->dumps).push_back(ff);
        } else if (a == "--script") {
            if (!value(&o->script)) {
                return false;
            }
        } else if (a == "--autoplay") {
            if (!value(&v) || !ParseInt(v, &o->autoplayGames) || o->autoplayGames < 1) {
                *error = "--autoplay takes a number of games";
                return false;
            }
        } else if (a == "--quiet") {
            o->quiet = true;
        } else if (a == "--recording-services") {
            o->desktopServices = false;
        } else if (a == "--help" || a == "-h") {
            *error = "";
            return false;
        } else {
            *error = "unknown option " + a;
            return false;
        }
    }
    return true;
}
