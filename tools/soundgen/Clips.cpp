#include "Clips.h"

#include <array>
#include <cmath>
#include <fstream>
#include <system_error>

#include "Synth.h"
#include "Wav.h"

// Index: the nine clip recipes (click, game over, trophy, fireworks, merge, bubble, power-up blast,
// charge hit, ring complete), then the name table and file writing.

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
std::vector<float> Click() {
    Signal s = MakeSignal(0.08);
    AddTone(s, {.length = 0.075,
                .freq = 1800.0,
                .freqEnd = 1150.0,
                .glide = 0.012,
                .env = {.attack = 0.0015, .decay = 0.012, .release = 0.02},
                .partials = {{1.0, 1.0, 1.0}, {2.0, 0.2, 2.0}}});
    AddTone(s, {.length = 0.06,
                .freq = 620.0,
                .level = 0.35,
                .env = {.attack = 0.001, .decay = 0.018, .release = 0.02}});
    AddNoise(s, {.length = 0.012,
                 .cutoffStart = 3500.0,
                 .q = 1.2,
                 .level = 0.3,
                 .seed = 3,
                 .env = {.attack = 0.0005, .decay = 0.003, .release = 0.004}});
    return Finish(std::move(s), kFrequentPeakDb);
}

// ---- Game over (4): soft descending G-E-C on a mallet; the last note sags and wavers, ~0.95 s.
std::vector<float> Death() {
    Signal s = MakeSignal(0.95);
    const Envelope note{.attack = 0.008, .decay = 0.12, .sustain = 0.3, .release = 0.1};
    AddTone(s, {.start = 0.0,
                .length = 0.28,
                .freq = NoteHz(67),
                .level = 0.8,
                .env = note,
                .partials = kMallet});
    AddTone(s, {.start = 0.18,
                .length = 0.28,
                .freq = NoteHz(64),
                .level = 0.8,
                .env = note,
                .partials = kMallet});
    const double lastStart = 0.36;
    const double lastLength = 0.95 - lastStart;
    const Envelope last{.attack = 0.01, .decay = 0.25, .sustain = 0.15, .release = 0.25};
    AddTone(s, {.start = lastStart,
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
    AddTone(s, {.start = lastStart,
                .length = lastLength,
                .freq = NoteHz(48),
                .freqEnd = NoteHz(48) * 0.94,
                .glide = lastLength,
                .level = 0.3,
                .env = last});
    return Finish(std::move(s), kPeakDb);
}

// ---- New record trophy (5): brass-like FM pickup C-E-G into a held C major chord with sparkle,
// ~1.1 s.
std::vector<float> Trophy() {
    constexpr double kLength = 1.1;
    Signal s = MakeSignal(kLength);
    const Envelope pickup{.attack = 0.02, .decay = 0.06, .sustain = 0.6, .release = 0.03};
    const std::array<int, 3> run{72, 76, 79};
    for (std::size_t i = 0; i < run.size(); ++i) {
        AddFm(s, {.start = 0.1 * static_cast<double>(i),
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
        AddFm(s, {.start = chordStart,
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
        AddTone(s, {.start = chordStart + 0.03 + 0.08 * static_cast<double>(i),
                    .length = 0.3,
                    .freq = NoteHz(sparkle[i]),
                    .level = 0.12,
                    .env = {.attack = 0.002, .decay = 0.07, .release = 0.05}});
    }
    return Finish(std::move(s), kPeakDb);
}

// ---- New record fireworks (6): a rising whistle, a soft burst, then thinning crackle, ~0.9 s.
std::vector<float> Fireworks() {
    constexpr double kLength = 0.9;
    Signal s = MakeSignal(kLength);
    AddTone(s, {.length = 0.22,
                .freq = 900.0,
                .freqEnd = 2200.0,
                .glide = 0.22,
                .level = 0.18,
                .env = {.attack = 0.06, .decay = 0.3, .release = 0.04}});
    AddNoise(s, {.length = 0.22,
                 .cutoffStart = 2500.0,
                 .cutoffEnd = 5000.0,
                 .q = 2.0,
                 .level = 0.12,
                 .seed = 61,
                 .env = {.attack = 0.08, .decay = 0.3, .release = 0.05}});
    const double burst = 0.22;
    AddNoise(s, {.start = burst,
                 .length = 0.3,
                 .cutoffStart = 1200.0,
                 .cutoffEnd = 200.0,
                 .mode = FilterMode::Low,
                 .level = 0.9,
                 .seed = 62,
                 .env = {.attack = 0.002, .decay = 0.06, .release = 0.08}});
    AddTone(s, {.start = burst,
                .length = 0.25,
                .freq = 110.0,
                .freqEnd = 55.0,
                .glide = 0.1,
                .level = 0.45,
                .env = {.attack = 0.003, .decay = 0.06, .release = 0.08}});
    // Crackle: many tiny high clicks, denser and louder right after the burst.
    Noise pick(63);
    constexpr int kCrackles = 110;
    const double crackleStart = burst + 0.04;
    const double crackleSpan = kLength - 0.03 - crackleStart;
    for (int i = 0; i < kCrackles; ++i) {
        const double u = pick.Range(0.0, 1.0);
        const double t = crackleStart + crackleSpan * std::pow(u, 1.3);
        const double fade = std::exp(-(t - crackleStart) / 0.35);
        AddNoise(s, {.start = t,
                     .length = pick.Range(0.0015, 0.004),
                     .cutoffStart = pick.Range(2500.0, 6000.0),
                     .mode = FilterMode::High,
                     .level = pick.Range(0.3, 0.8) * fade,
                     .seed = 100u + static_cast<std::uint32_t>(i),
                     .env = {.attack = 0.0002, .decay = 0.0008, .release = 0.0008}});
    }
    AddNoise(s, {.start = crackleStart,
                 .length = kLength - crackleStart,
                 .cutoffStart = 7000.0,
                 .q = 0.8,
                 .level = 0.05,
                 .seed = 64,
                 .env = {.attack = 0.02, .decay = 0.25, .release = 0.1}});
    return Finish(std::move(s), kPeakDb);
}

// ---- Merge (11): a round upward "bloop" with a faint sparkle on top, ~0.25 s. It plays on every
// merge, so it stays mid-pitched, soft-edged and a little quieter.
std::vector<float> Synthesis() {
    Signal s = MakeSignal(0.25);
    AddTone(s, {.length = 0.25,
                .freq = 480.0,
                .freqEnd = 880.0,
                .glide = 0.05,
                .env = {.attack = 0.003, .decay = 0.07, .release = 0.05},
                .partials = {{1.0, 1.0, 1.0}, {2.0, 0.3, 1.5}, {3.0, 0.08, 2.0}}});
    AddTone(s, {.start = 0.02,
                .length = 0.15,
                .freq = NoteHz(100),
                .level = 0.1,
                .env = {.attack = 0.002, .decay = 0.045, .release = 0.04}});
    AddNoise(s, {.length = 0.015,
                 .cutoffStart = 2000.0,
                 .mode = FilterMode::Low,
                 .level = 0.15,
                 .seed = 11,
                 .env = {.attack = 0.0008, .decay = 0.004, .release = 0.006}});
    return Finish(std::move(s), kFrequentPeakDb);
}

// ---- Bubble removed (12): two rising sine bubbles and a tiny pop, ~0.18 s.
std::vector<float> Bubble() {
    Signal s = MakeSignal(0.18);
    AddTone(s, {.length = 0.13,
                .freq = 500.0,
                .freqEnd = 1500.0,
                .glide = 0.06,
                .env = {.attack = 0.002, .decay = 0.04, .release = 0.04}});
    AddTone(s, {.start = 0.045,
                .length = 0.12,
                .freq = 800.0,
                .freqEnd = 2000.0,
                .glide = 0.05,
                .level = 0.45,
                .env = {.attack = 0.002, .decay = 0.03, .release = 0.04}});
    AddNoise(s, {.length = 0.006,
                 .cutoffStart = 2500.0,
                 .q = 1.0,
                 .level = 0.2,
                 .seed = 12,
                 .env = {.attack = 0.0005, .decay = 0.002, .release = 0.003}});
    return Finish(std::move(s), kPeakDb);
}

// ---- Power-up blast (13): a soft thump, a rising band-passed whoosh and scattered pentatonic
// sparkles, ~0.55 s.
std::vector<float> Cleanup() {
    constexpr double kLength = 0.55;
    Signal s = MakeSignal(kLength);
    AddTone(s, {.length = 0.2,
                .freq = 120.0,
                .freqEnd = 60.0,
                .glide = 0.08,
                .level = 0.6,
                .env = {.attack = 0.003, .decay = 0.06, .release = 0.06}});
    AddNoise(s, {.length = 0.5,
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
        AddTone(s, {.start = start,
                    .length = 0.09,
                    .freq = NoteHz(pentatonic[std::min<std::size_t>(note, 4)]),
                    .level = 0.25 * (1.0 - 0.6 * progress),
                    .env = {.attack = 0.001, .decay = 0.035, .release = 0.03}});
    }
    return Finish(std::move(s), kPeakDb);
}

// ---- Charge unit hit (14): a glassy FM "tink" over a small knock, ~0.18 s.
std::vector<float> Hit() {
    Signal s = MakeSignal(0.18);
    AddFm(s, {.length = 0.18,
              .freq = NoteHz(91),
              .ratio = 2.0,
              .indexPeak = 1.5,
              .indexDecay = 0.03,
              .env = {.attack = 0.001, .decay = 0.06, .release = 0.06}});
    AddTone(s, {.length = 0.1,
                .freq = 330.0,
                .freqEnd = 220.0,
                .glide = 0.03,
                .level = 0.5,
                .env = {.attack = 0.001, .decay = 0.03, .release = 0.04}});
    AddTone(s, {.start = 0.004,
                .length = 0.1,
                .freq = NoteHz(103),
                .level = 0.15,
                .env = {.attack = 0.001, .decay = 0.03, .release = 0.04}});
    return Finish(std::move(s), kPeakDb);
}

// ---- Power-up ring complete (15): a quick bell arpeggio C-E-G-C rising to a ringing top,
// ~0.55 s.
std::vector<float> Bonus() {
    constexpr double kLength = 0.55;
    Signal s = MakeSignal(kLength);
    const std::array<int, 4> notes{84, 88, 91, 96};
    const std::array<double, 4> levels{0.6, 0.65, 0.7, 0.9};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.06 * static_cast<double>(i);
        const bool top = i + 1 == notes.size();
        AddTone(s, {.start = start,
                    .length = kLength - start,
                    .freq = NoteHz(notes[i]),
                    .level = levels[i],
                    .env = {.attack = 0.002, .decay = top ? 0.22 : 0.14, .release = 0.15},
                    .partials = kBell});
    }
    AddTone(s, {.start = 0.19,
                .length = 0.2,
                .freq = NoteHz(108),
                .level = 0.1,
                .env = {.attack = 0.002, .decay = 0.05, .release = 0.05}});
    return Finish(std::move(s), kPeakDb);
}

struct ClipRecipe {
    std::string_view name;
    std::vector<float> (*render)();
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

std::optional<std::vector<float>> RenderClip(std::string_view name) {
    for (const ClipRecipe& recipe : kRecipes) {
        if (recipe.name == name) {
            return recipe.render();
        }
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
        const std::vector<float> samples = recipe.render();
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
