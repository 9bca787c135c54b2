#pragma once
// Small synthesis kit for the build-time sound effects: tones with partials and glides, simple FM,
// filtered noise, envelopes and the final clean-up of a clip. Everything is deterministic.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Mono samples at kSampleRate; mixing happens in double, -1..1 is only enforced at the end.
using Signal = std::vector<double>;

std::size_t SecondsToSamples(double seconds);
Signal MakeSignal(double seconds);

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double NoteHz(int midiNote);

// Raised-cosine attack from 0 to 1, exponential decay towards a sustain level, and a cosine
// release over the last `release` seconds of the sounding length, so every event starts and
// ends at exactly zero with no corner in its gain (corners and steps are what clicks).
struct Envelope {
    double attack = 0.002;  // seconds from 0 to 1
    double decay = 0.1;     // time constant of the fall after the attack, seconds
    double sustain = 0.0;   // level the decay tends to
    double release = 0.01;  // seconds of the closing fade
    // Gain at `t` seconds into an event sounding `length` seconds; 0 outside 0..length.
    double At(double t, double length) const;
};

// A sine partial: frequency ratio to the fundamental, level, and how many times faster than the
// fundamental it decays (bright partials die first, which keeps tones soft).
struct Partial {
    double ratio = 1.0;
    double level = 1.0;
    double decayScale = 1.0;
};

// An additive tone with an optional eased pitch glide and vibrato.
struct Tone {
    double start = 0.0;    // seconds into the clip
    double length = 0.1;   // seconds, tail included
    double freq = 440.0;   // Hz at the start
    double freqEnd = 0.0;  // Hz after `glide` seconds; 0 keeps `freq`
    double glide = 0.0;    // seconds
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;  // peak deviation
    double level = 1.0;
    Envelope env;
    std::vector<Partial> partials{{1.0, 1.0, 1.0}};
};
void AddTone(Signal& out, const Tone& tone);

// Two-operator FM: a sine carrier whose phase is swung by a modulator at `ratio` x the carrier.
struct FmTone {
    double start = 0.0;
    double length = 0.1;
    double freq = 440.0;
    double ratio = 1.0;
    double indexPeak = 1.0;        // modulation index at the onset
    double indexFloor = 0.0;       // index the onset part decays to
    double indexDecay = 0.05;      // seconds
    bool indexFollowsAmp = false;  // brass-like: brightness rises and falls with loudness
    double vibratoHz = 0.0;
    double vibratoSemitones = 0.0;
    double level = 1.0;
    Envelope env;
};
void AddFm(Signal& out, const FmTone& tone);

// Deterministic white noise in -1..1 (xorshift32), so every build writes the same bytes.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : mState(seed == 0 ? 0x9E3779B9u : seed) {}
    double Next();
    // lo <= result < hi.
    double Range(double lo, double hi);

  private:
    std::uint32_t mState;
};

// Topology-preserving state-variable filter; stable while the cutoff moves every sample.
class Svf {
  public:
    struct Out {
        double low;
        double band;
        double high;
    };
    // cutoffHz is kept below Nyquist; q > 0 (0.707 is flat, higher rings).
    Out Process(double x, double cutoffHz, double q);

  private:
    double mIc1 = 0.0;
    double mIc2 = 0.0;
};

enum class FilterMode { Low, Band, High };

// Filtered noise burst whose cutoff moves exponentially from cutoffStart to cutoffEnd over its
// length.
struct NoiseBurst {
    double start = 0.0;
    double length = 0.05;
    double cutoffStart = 2000.0;
    double cutoffEnd = 0.0;  // 0 keeps cutoffStart
    double q = 0.707;
    FilterMode mode = FilterMode::Band;
    double level = 1.0;
    std::uint32_t seed = 1;
    Envelope env;
};
void AddNoise(Signal& out, const NoiseBurst& burst);

// Final pass of every clip: DC blocker, short fades at both ends, peak normalised to peakDb dBFS.
// Returns float samples in -1..1.
std::vector<float> Finish(Signal signal, double peakDb);

// The notes of one clip, kept apart until mixed so that each can be checked on its own (its
// joins with the rest: where it starts and where it ends).
struct Score {
    explicit Score(double seconds) : length(seconds) {}

    double length = 1.0;   // seconds
    double peakDb = -3.0;  // of the finished clip
    std::vector<Tone> tones;
    std::vector<FmTone> fms;
    std::vector<NoiseBurst> noises;

    void Add(const Tone& t) { tones.push_back(t); }
    void Add(const FmTone& t) { fms.push_back(t); }
    void Add(const NoiseBurst& n) { noises.push_back(n); }

    enum Parts : unsigned { kTones = 1, kFm = 2, kNoise = 4, kAll = 7 };
    // The notes of the chosen kinds mixed over the clip's length.
    Signal Mix(unsigned parts = kAll) const;
    std::size_t NoteCount() const { return tones.size() + fms.size() + noises.size(); }
    // Note i (tones, then FM tones, then noise bursts) alone over the clip's length, with the
    // seconds it starts and stops sounding.
    Signal Note(std::size_t i, double* start, double* end) const;
    // The clip as it ships.
    std::vector<float> Finished() const { return Finish(Mix(), peakDb); }
};

}  // namespace soundgen
