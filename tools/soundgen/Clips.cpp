#include "Clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <system_error>

#include "Synth.h"
#include "Wav.h"

// Index: the nine clip recipes (click, game over, trophy, fireworks, merge, bubble, power-up blast,
// charge hit, ring complete), each a score of notes, then the name table and file writing.

namespace soundgen {

namespace {

// Peak level of most clips; the ones heard constantly sit a little lower.
constexpr double kPeakDb = -3.0;
constexpr double kFrequentPeakDb = -4.0;

// Soft mallet timbre: a few harmonics that fade faster than the fundamental.
const std::vector<Partial> kMallet{{1.0, 1.0, 1.0}, {2.0, 0.25, 1.4}, {3.0, 0.08, 2.0}};
// Glassy bell: stretched upper partials give the shimmer without sounding clangy.
const std::vector<Partial> kBell{
    {1.0, 1.0, 1.0}, {2.0, 0.4, 1.6}, {3.01, 0.15, 2.2}, {5.4, 0.05, 4.0}};

// ---- Button click (3): a short bright tick with a little body, ~0.08 s.
Score Click() {
    Score s{0.08};
    s.Add(Tone{.length = 0.075,
               .freq = 1800.0,
               .freqEnd = 1150.0,
               .glide = 0.012,
               .env = {.attack = 0.0015, .decay = 0.012, .release = 0.02},
               .partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 2.0}}});
    s.Add(Tone{.length = 0.06,
               .freq = 620.0,
               .level = 0.35,
               .env = {.attack = 0.001, .decay = 0.018, .release = 0.02}});
    s.Add(NoiseBurst{.length = 0.012,
                     .cutoffStart = 3500.0,
                     .q = 1.2,
                     .level = 0.3,
                     .seed = 3,
                     .env = {.attack = 0.0005, .decay = 0.003, .release = 0.004}});
    s.peakDb = kFrequentPeakDb;
    return s;
}

// ---- Game over (4): soft descending G-E-C on a mallet; the last note sags and wavers, ~0.95 s.
Score Death() {
    Score s{0.95};
    const Envelope note{.attack = 0.008, .decay = 0.12, .sustain = 0.3, .release = 0.1};
    s.Add(Tone{.start = 0.0,
               .length = 0.28,
               .freq = NoteHz(67),
               .level = 0.8,
               .env = note,
               .partials = kMallet});
    s.Add(Tone{.start = 0.18,
               .length = 0.28,
               .freq = NoteHz(64),
               .level = 0.8,
               .env = note,
               .partials = kMallet});
    const double lastStart = 0.36;
    const double lastLength = 0.95 - lastStart;
    const Envelope last{.attack = 0.01, .decay = 0.25, .sustain = 0.15, .release = 0.25};
    s.Add(Tone{.start = lastStart,
               .length = lastLength,
               .freq = NoteHz(60),
               .freqEnd = NoteHz(60) * 0.94,
               .glide = lastLength,
               .vibratoHz = 5.0,
               .vibratoSemitones = 0.12,
               .level = 0.9,
               .env = last,
               .partials = kMallet});
    // An octave below for warmth, so the ending feels gentle rather than thin.
    s.Add(Tone{.start = lastStart,
               .length = lastLength,
               .freq = NoteHz(48),
               .freqEnd = NoteHz(48) * 0.94,
               .glide = lastLength,
               .level = 0.3,
               .env = last});
    s.peakDb = kPeakDb;
    return s;
}

// ---- New record trophy (5): brass-like FM pickup C-E-G into a held C major chord with sparkle,
// ~1.1 s. Every note fades in over several milliseconds: a bright note that starts at once
// clicks against the chord it joins.
Score Trophy() {
    constexpr double kLength = 1.1;
    Score s{kLength};
    const Envelope pickup{.attack = 0.02, .decay = 0.06, .sustain = 0.6, .release = 0.03};
    const std::array<int, 3> run{72, 76, 79};
    for (std::size_t i = 0; i < run.size(); ++i) {
        s.Add(FmTone{.start = 0.1 * static_cast<double>(i),
                     .length = 0.12,
                     .freq = NoteHz(run[i]),
                     .ratio = 1.0,
                     .indexPeak = 1.8,
                     .indexFloor = 1.8,
                     .indexFollowsAmp = true,
                     .level = 0.6,
                     .env = pickup});
    }
    const double chordStart = 0.31;
    const Envelope held{.attack = 0.03, .decay = 0.35, .sustain = 0.3, .release = 0.35};
    const std::array<int, 4> chord{72, 76, 79, 84};
    const std::array<double, 4> levels{0.3, 0.3, 0.3, 0.55};
    for (std::size_t i = 0; i < chord.size(); ++i) {
        s.Add(FmTone{.start = chordStart,
                     .length = kLength - chordStart,
                     .freq = NoteHz(chord[i]),
                     .ratio = 1.0,
                     .indexPeak = 2.0,
                     .indexFloor = 1.2,
                     .indexDecay = 0.3,
                     .indexFollowsAmp = true,
                     .vibratoHz = 5.5,
                     .vibratoSemitones = 0.08,
                     .level = levels[i],
                     .env = held});
    }
    const std::array<int, 4> sparkle{96, 100, 103, 108};
    for (std::size_t i = 0; i < sparkle.size(); ++i) {
        s.Add(Tone{.start = chordStart + 0.03 + 0.08 * static_cast<double>(i),
                   .length = 0.3,
                   .freq = NoteHz(sparkle[i]),
                   .level = 0.12,
                   .env = {.attack = 0.008, .decay = 0.07, .release = 0.05}});
    }
    s.peakDb = kPeakDb;
    return s;
}

// ---- New record fireworks (6), ~1.0 s: a soft rising whistle, then three blooms, each a spray
// of bell notes of the C major pentatonic scale over a low thump, the later ones higher and
// quieter; glittering high notes thin out as a soft low rustle (the only noise, well under the
// tones) dies away. Every note ramps in and out, so nothing crackles or clicks.
Score Fireworks() {
    constexpr double kLength = 1.0;
    Score s{kLength};
    s.Add(Tone{.length = 0.2,
               .freq = 620.0,
               .freqEnd = 1480.0,
               .glide = 0.2,
               .level = 0.12,
               .env = {.attack = 0.04, .decay = 0.5, .release = 0.05}});
    struct Bloom {
        double start;
        double level;
        std::array<int, 4> notes;
    };
    const std::array<Bloom, 3> blooms{{
        {0.2, 1.0, {84, 88, 91, 96}},      // C6 E6 G6 C7
        {0.38, 0.75, {86, 93, 98, 100}},   // D6 A6 D7 E7
        {0.55, 0.55, {91, 96, 103, 105}},  // G6 C7 G7 A7
    }};
    Noise pick(66);
    for (const Bloom& b : blooms) {
        s.Add(Tone{.start = b.start,
                   .length = 0.2,
                   .freq = 150.0,
                   .freqEnd = 75.0,
                   .glide = 0.08,
                   .level = 0.35 * b.level,
                   .env = {.attack = 0.005, .decay = 0.06, .release = 0.06}});
        for (std::size_t i = 0; i < b.notes.size(); ++i) {
            const double start =
                b.start + 0.004 + 0.018 * static_cast<double>(i) + pick.Range(0.0, 0.01);
            s.Add(Tone{.start = start,
                       .length = std::min(0.42, kLength - start),
                       .freq = NoteHz(b.notes[i]),
                       .level = b.level * (0.42 - 0.05 * static_cast<double>(i)),
                       .env = {.attack = 0.006, .decay = 0.14, .release = 0.12},
                       .partials = kBell});
        }
    }
    const std::array<int, 5> glitter{96, 98, 100, 103, 105};
    constexpr int kGlints = 12;
    for (int i = 0; i < kGlints; ++i) {
        const double progress = static_cast<double>(i) / kGlints;
        const double start = 0.3 + 0.55 * progress + pick.Range(0.0, 0.03);
        const auto note = static_cast<std::size_t>(pick.Range(0.0, 5.0));
        s.Add(Tone{.start = start,
                   .length = std::min(0.12, kLength - start),
                   .freq = 2.0 * NoteHz(glitter[std::min<std::size_t>(note, 4)]),
                   .level = 0.07 * (1.0 - 0.7 * progress),
                   .env = {.attack = 0.005, .decay = 0.035, .release = 0.04}});
    }
    s.Add(NoiseBurst{.start = 0.21,
                     .length = kLength - 0.21,
                     .cutoffStart = 2400.0,
                     .cutoffEnd = 700.0,
                     .mode = FilterMode::Low,
                     .level = 0.09,
                     .seed = 67,
                     .env = {.attack = 0.03, .decay = 0.25, .release = 0.2}});
    s.peakDb = kPeakDb;
    return s;
}

// ---- Merge (11): a round upward "bloop" with a faint sparkle on top, ~0.25 s. It plays on every
// merge, so it stays mid-pitched, soft-edged and a little quieter.
Score Synthesis() {
    Score s{0.25};
    s.Add(Tone{.length = 0.25,
               .freq = 480.0,
               .freqEnd = 880.0,
               .glide = 0.05,
               .env = {.attack = 0.003, .decay = 0.07, .release = 0.05},
               .partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.5}, {3.0, 0.08, 2.0}}});
    s.Add(Tone{.start = 0.02,
               .length = 0.15,
               .freq = NoteHz(100),
               .level = 0.1,
               .env = {.attack = 0.002, .decay = 0.045, .release = 0.04}});
    s.Add(NoiseBurst{.length = 0.015,
                     .cutoffStart = 2000.0,
                     .mode = FilterMode::Low,
                     .level = 0.15,
                     .seed = 11,
                     .env = {.attack = 0.0008, .decay = 0.004, .release = 0.006}});
    s.peakDb = kFrequentPeakDb;
    return s;
}

// ---- Bubble removed (12): two rising sine bubbles and a tiny pop, ~0.18 s.
Score Bubble() {
    Score s{0.18};
    s.Add(Tone{.length = 0.13,
               .freq = 500.0,
               .freqEnd = 1500.0,
               .glide = 0.06,
               .env = {.attack = 0.002, .decay = 0.04, .release = 0.04}});
    s.Add(Tone{.start = 0.045,
               .length = 0.12,
               .freq = 800.0,
               .freqEnd = 2000.0,
               .glide = 0.05,
               .level = 0.45,
               .env = {.attack = 0.002, .decay = 0.03, .release = 0.04}});
    s.Add(NoiseBurst{.length = 0.006,
                     .cutoffStart = 2500.0,
                     .q = 1.0,
                     .level = 0.2,
                     .seed = 12,
                     .env = {.attack = 0.0005, .decay = 0.002, .release = 0.003}});
    s.peakDb = kPeakDb;
    return s;
}

// ---- Power-up blast (13): a soft thump, a rising band-passed whoosh and scattered pentatonic
// sparkles, ~0.55 s.
Score Cleanup() {
    constexpr double kLength = 0.55;
    Score s{kLength};
    s.Add(Tone{.length = 0.2,
               .freq = 120.0,
               .freqEnd = 60.0,
               .glide = 0.08,
               .level = 0.6,
               .env = {.attack = 0.003, .decay = 0.06, .release = 0.06}});
    s.Add(NoiseBurst{.length = 0.5,
                     .cutoffStart = 300.0,
                     .cutoffEnd = 5000.0,
                     .q = 1.5,
                     .level = 0.9,
                     .seed = 13,
                     .env = {.attack = 0.12, .decay = 0.15, .release = 0.12}});
    const std::array<int, 5> pentatonic{96, 98, 100, 103, 105};
    Noise pick(131);
    constexpr int kSparkles = 14;
    for (int i = 0; i < kSparkles; ++i) {
        const double progress = static_cast<double>(i) / kSparkles;
        const double start = 0.12 + 0.33 * progress + pick.Range(0.0, 0.02);
        const auto note = static_cast<std::size_t>(pick.Range(0.0, 5.0));
        s.Add(Tone{.start = start,
                   .length = 0.09,
                   .freq = NoteHz(pentatonic[std::min<std::size_t>(note, 4)]),
                   .level = 0.25 * (1.0 - 0.6 * progress),
                   .env = {.attack = 0.001, .decay = 0.035, .release = 0.03}});
    }
    s.peakDb = kPeakDb;
    return s;
}

// ---- Charge unit hit (14): a glassy FM "tink" over a small knock, ~0.18 s.
Score Hit() {
    Score s{0.18};
    s.Add(FmTone{.length = 0.18,
                 .freq = NoteHz(91),
                 .ratio = 2.0,
                 .indexPeak = 1.5,
                 .indexDecay = 0.03,
                 .env = {.attack = 0.001, .decay = 0.06, .release = 0.06}});
    s.Add(Tone{.length = 0.1,
               .freq = 330.0,
               .freqEnd = 220.0,
               .glide = 0.03,
               .level = 0.5,
               .env = {.attack = 0.001, .decay = 0.03, .release = 0.04}});
    s.Add(Tone{.start = 0.004,
               .length = 0.1,
               .freq = NoteHz(103),
               .level = 0.15,
               .env = {.attack = 0.001, .decay = 0.03, .release = 0.04}});
    s.peakDb = kPeakDb;
    return s;
}

// ---- Power-up ring complete (15): a quick bell arpeggio C-E-G-C rising to a ringing top,
// ~0.55 s.
Score Bonus() {
    constexpr double kLength = 0.55;
    Score s{kLength};
    const std::array<int, 4> notes{84, 88, 91, 96};
    const std::array<double, 4> levels{0.6, 0.65, 0.7, 0.9};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.06 * static_cast<double>(i);
        const bool top = i + 1 == notes.size();
        s.Add(Tone{.start = start,
                   .length = kLength - start,
                   .freq = NoteHz(notes[i]),
                   .level = levels[i],
                   .env = {.attack = 0.002, .decay = top ? 0.22 : 0.14, .release = 0.15},
                   .partials = kBell});
    }
    s.Add(Tone{.start = 0.19,
               .length = 0.2,
               .freq = NoteHz(108),
               .level = 0.1,
               .env = {.attack = 0.002, .decay = 0.05, .release = 0.05}});
    s.peakDb = kPeakDb;
    return s;
}

struct ClipRecipe {
    std::string_view name;
    Score (*score)();
};

constexpr std::array<ClipRecipe, 9> kRecipes{{
    {"audio_UI_Other_01", Click},
    {"audio_UI_death_01", Death},
    {"audio_UI_trophy_01", Trophy},
    {"audio_UI_Fireworks_01", Fireworks},
    {"audio_UI_Synthesis_01", Synthesis},
    {"audio_bubble", Bubble},
    {"combo_cleanup", Cleanup},
    {"combo_hit_1", Hit},
    {"combo_hit_bonus", Bonus},
}};

constexpr std::array<std::string_view, kRecipes.size()> kNames = [] {
    std::array<std::string_view, kRecipes.size()> names{};
    for (std::size_t i = 0; i < kRecipes.size(); ++i) {
        names[i] = kRecipes[i].name;
    }
    return names;
}();

}  // namespace

std::span<const std::string_view> ClipNames() {
    return kNames;
}

std::optional<Score> ClipScore(std::string_view name) {
    for (const ClipRecipe& recipe : kRecipes) {
        if (recipe.name == name) {
            return recipe.score();
        }
    }
    return std::nullopt;
}

std::optional<std::vector<float>> RenderClip(std::string_view name) {
    if (auto score = ClipScore(name)) {
        return score->Finished();
    }
    return std::nullopt;
}

bool WriteClips(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const ClipRecipe& recipe : kRecipes) {
        const std::vector<float> samples = recipe.score().Finished();
        const std::vector<std::uint8_t> bytes = EncodeWav(ToPcm16(samples), kSampleRate);
        const std::filesystem::path file = dir / (std::string(recipe.name) + ".wav");
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace soundgen
