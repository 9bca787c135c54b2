// plonkit_soundgen <output-dir>: writes the game's sound effects as WAV files.
#include <cstdio>
#include <string>

#include "Clips.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-dir>\n", argc > 0 ? argv[0] : "plonkit_soundgen");
        return 2;
    }
    std::string error;
    if (!soundgen::WriteClips(argv[1], error)) {
        std::fprintf(stderr, "plonkit_soundgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
