/*
 * Turns note descriptions into audio samples and levels the result into a finished clip.
 * Score::Mix allocates one zeroed buffer and passes it to AddTone, AddFm and AddNoise, which add
 * their events on top of what is already there. Each of them gets its sample range from Cover and
 * its gain from Envelope::At, with time counted from the event's own start. Phases, noise state
 * and filter state live inside each call, so no event affects how another is rendered. Finish must
 * come last, because it sets the level from the peak of the whole mix.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Partials and sidebands above this are dropped rather than folded back as aliases.
constexpr double kTopHz = 0.45 * kSampleRate;

// Interpolates the pitch as a ratio, so equal steps of s are equal musical intervals. For 480 to
// 880 Hz over 0.05 s, t = 0.025 gives u = 0.5, s = 0.75 and about 756 Hz. Past the glide time u
// stays at 1 and the pitch holds at freqEnd. freq must be positive, as it is a divisor.
double Glide(double freq, double freqEnd, double glide, double t) {
    if (freqEnd <= 0.0 || glide <= 0.0) {
        return freq;
    }
    // Ease-out: most of the sweep happens early, like a struck or blown pitch settling.
    const double u = std::min(t / glide, 1.0);
    const double s = 1.0 - (1.0 - u) * (1.0 - u);
    return freq * std::pow(freqEnd / freq, s);
}

// Returns a factor for the frequency, not an offset in Hz, so the swing is the same interval up
// and down at any pitch.
double Vibrato(double hz, double semitones, double t) {
    if (hz <= 0.0 || semitones == 0.0) {
        return 1.0;
    }
    return std::pow(2.0, semitones / 12.0 * std::sin(2.0 * kPi * hz * t));
}

// Sample range [first, last) an event covers inside the signal.
struct Span {
    std::size_t first;
    std::size_t last;
};

// Both ends are clamped to the buffer, so callers can index without checks. An event that runs
// past the end is cut there, before its release has finished.
Span Cover(const Signal& out, double start, double length) {
    const std::size_t first = std::min(SecondsToSamples(start), out.size());
    const std::size_t last = std::min(first + SecondsToSamples(length), out.size());
    return {first, last};
}

}  // namespace

std::size_t SecondsToSamples(double seconds) {
    // Written as a negated test so that NaN also gives 0, along with zero and negative times.
    if (!(seconds > 0.0)) {
        return 0;
    }
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

Signal MakeSignal(double seconds) {
    return Signal(SecondsToSamples(seconds), 0.0);
}

double NoteHz(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

double Envelope::At(double t, double length) const {
    if (t < 0.0 || t >= length) {
        return 0.0;
    }
    double gain;
    if (attack > 0.0 && t < attack) {
        gain = 0.5 * (1.0 - std::cos(kPi * t / attack));
    } else {
        // Decay time counts from the end of the attack, where the gain is 1, so the two stages
        // join without a step. With decay 0.12 and sustain 0.3, the gain 0.12 s after the attack
        // is 0.3 + 0.7 * 0.368, about 0.56.
        const double since = t - std::max(attack, 0.0);
        gain = decay > 0.0 ? sustain + (1.0 - sustain) * std::exp(-since / decay) : sustain;
    }
    const double left = length - t;
    // The release multiplies whatever gain is current, so it still closes at zero when a short
    // event is in its attack or decay.
    if (release > 0.0 && left < release) {
        gain *= 0.5 * (1.0 - std::cos(kPi * left / release));
    }
    return gain;
}

void AddTone(Signal& out, const Tone& tone) {
    const Span span = Cover(out, tone.start, tone.length);
    // One envelope per partial: same shape, faster decay for the higher ones.
    std::vector<Envelope> envs;
    envs.reserve(tone.partials.size());
    for (const Partial& p : tone.partials) {
        Envelope e = tone.env;
        // A decay of 0.12 s with decayScale 2 becomes 0.06 s. The lower bound avoids dividing by
        // zero.
        e.decay = tone.env.decay / std::max(p.decayScale, 1e-6);
        envs.push_back(e);
    }
    double phase = 0.0;  // cycles of the fundamental, unwrapped so non-integer ratios stay smooth
    for (std::size_t n = span.first; n < span.last; ++n) {
        const double t = static_cast<double>(n - span.first) / kSampleRate;
        const double f = Glide(tone.freq, tone.freqEnd, tone.glide, t) *
                         Vibrato(tone.vibratoHz, tone.vibratoSemitones, t);
        double sum = 0.0;
        for (std::size_t i = 0; i < tone.partials.size(); ++i) {
            const Partial& p = tone.partials[i];
            // Tested on every sample, since a glide or vibrato can carry a partial across the
            // limit mid-note.
            if (p.ratio * f >= kTopHz) {
                continue;
            }
            sum += p.level * envs[i].At(t, tone.length) * std::sin(2.0 * kPi * p.ratio * phase);
        }
        out[n] += tone.level * sum;
        // Summing the frequency step by step keeps the wave continuous while f changes; computing
        // f * t instead would make the phase jump during glides.
        phase += f / kSampleRate;
    }
}

void AddFm(Signal& out, const FmTone& tone) {
    const Span span = Cover(out, tone.start, tone.length);
    double carrier = 0.0;
    double modulator = 0.0;
    for (std::size_t n = span.first; n < span.last; ++n) {
        const double t = static_cast<double>(n - span.first) / kSampleRate;
        const double f = tone.freq * Vibrato(tone.vibratoHz, tone.vibratoSemitones, t);
        const double amp = tone.env.At(t, tone.length);
        double index = tone.indexFloor + (tone.indexPeak - tone.indexFloor) *
                                             std::exp(-t / std::max(tone.indexDecay, 1e-6));
        // Scaling the index by the envelope mutes the sidebands along with the note, so quiet
        // moments are close to a pure sine.
        if (tone.indexFollowsAmp) {
            index *= amp;
        }
        const double y = std::sin(2.0 * kPi * carrier + index * std::sin(2.0 * kPi * modulator));
        out[n] += tone.level * amp * y;
        carrier += f / kSampleRate;
        // Uses the same f as the carrier, so vibrato leaves the frequency ratio intact.
        modulator += f * tone.ratio / kSampleRate;
    }
}

// A nonzero state never becomes zero under these shifts, so the result stays strictly between -1
// and 1.
double Noise::Next() {
    mState ^= mState << 13;
    mState ^= mState >> 17;
    mState ^= mState << 5;
    return static_cast<double>(mState) / 2147483648.0 - 1.0;
}

double Noise::Range(double lo, double hi) {
    return lo + (hi - lo) * 0.5 * (Next() + 1.0);
}

// Handles one sample and carries mIc1 and mIc2 to the next, so each stream needs its own Svf. The
// coefficients are recomputed on each call to let the cutoff move.
Svf::Out Svf::Process(double x, double cutoffHz, double q) {
    // The tangent below grows without bound towards Nyquist, hence the upper limit.
    const double fc = std::clamp(cutoffHz, 10.0, kTopHz);
    const double g = std::tan(kPi * fc / kSampleRate);
    const double k = 1.0 / std::max(q, 0.05);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - mIc2;
    const double v1 = a1 * mIc1 + a2 * v3;
    const double v2 = mIc2 + a2 * mIc1 + a3 * v3;
    mIc1 = 2.0 * v1 - mIc1;
    mIc2 = 2.0 * v2 - mIc2;
    // The band output is scaled by k so its peak gain stays 1 whatever the q.
    return {v2, k * v1, x - k * v1 - v2};
}

void AddNoise(Signal& out, const NoiseBurst& burst) {
    const Span span = Cover(out, burst.start, burst.length);
    Noise noise(burst.seed);
    Svf filter;
    const double end = burst.cutoffEnd > 0.0 ? burst.cutoffEnd : burst.cutoffStart;
    for (std::size_t n = span.first; n < span.last; ++n) {
        const double t = static_cast<double>(n - span.first) / kSampleRate;
        // The cutoff moves by equal ratios: from 300 to 5000 Hz it passes about 1225 Hz halfway.
        // Both cutoffs must be positive.
        const double cutoff =
            burst.cutoffStart * std::pow(end / burst.cutoffStart, std::min(t / burst.length, 1.0));
        const Svf::Out y = filter.Process(noise.Next(), cutoff, burst.q);
        double v = y.band;
        if (burst.mode == FilterMode::Low) {
            v = y.low;
        } else if (burst.mode == FilterMode::High) {
            v = y.high;
        }
        out[n] += burst.level * burst.env.At(t, burst.length) * v;
    }
}

std::vector<float> Finish(Signal signal, double peakDb) {
    // One-pole DC blocker at about 20 Hz: glides and noise bursts leave a little offset.
    const double r = 1.0 - 2.0 * kPi * 20.0 / kSampleRate;
    double prevIn = 0.0;
    double prevOut = 0.0;
    for (double& s : signal) {
        const double y = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = y;
        s = y;
    }
    // Raised-cosine fades reaching exactly zero on the first and last sample, against clicks.
    const std::size_t size = signal.size();
    const std::size_t fadeIn = std::min(SecondsToSamples(0.002), size);
    const std::size_t fadeOut = std::min(SecondsToSamples(0.006), size);
    for (std::size_t n = 0; n < fadeIn; ++n) {
        signal[n] *= 0.5 * (1.0 - std::cos(kPi * static_cast<double>(n) / fadeIn));
    }
    for (std::size_t m = 0; m < fadeOut; ++m) {
        signal[size - 1 - m] *= 0.5 * (1.0 - std::cos(kPi * static_cast<double>(m) / fadeOut));
    }
    // Measured after the blocker and fades, since both change the peak.
    double peak = 0.0;
    for (double s : signal) {
        peak = std::max(peak, std::abs(s));
    }
    // A peakDb of -3 puts the loudest sample at about 0.708. A silent clip gets scale 0 instead of
    // a division by zero.
    const double scale = peak > 0.0 ? std::pow(10.0, peakDb / 20.0) / peak : 0.0;
    std::vector<float> result(size);
    for (std::size_t n = 0; n < size; ++n) {
        result[n] = static_cast<float>(signal[n] * scale);
    }
    return result;
}

Signal Score::Mix(unsigned parts) const {
    Signal out = MakeSignal(length);
    if ((parts & kTones) != 0) {
        for (const Tone& t : tones) {
            AddTone(out, t);
        }
    }
    if ((parts & kFm) != 0) {
        for (const FmTone& t : fms) {
            AddFm(out, t);
        }
    }
    if ((parts & kNoise) != 0) {
        for (const NoiseBurst& n : noises) {
            AddNoise(out, n);
        }
    }
    return out;
}

// Each failed test subtracts that list's size, leaving i as an index into the next list. With 2
// tones, no FM tones and 1 noise burst, i = 2 reaches noises[0]. An index past the last note gives
// silence with start and end at 0. Both pointers must be valid.
Signal Score::Note(std::size_t i, double* start, double* end) const {
    Signal out = MakeSignal(length);
    double s = 0.0;
    double len = 0.0;
    if (i < tones.size()) {
        AddTone(out, tones[i]);
        s = tones[i].start;
        len = tones[i].length;
    } else if ((i -= tones.size()) < fms.size()) {
        AddFm(out, fms[i]);
        s = fms[i].start;
        len = fms[i].length;
    } else if ((i -= fms.size()) < noises.size()) {
        AddNoise(out, noises[i]);
        s = noises[i].start;
        len = noises[i].length;
    }
    *start = s;
    *end = std::min(s + len, length);
    return out;
}

}  // namespace soundgen
