/*
 * Checks soundgen from rendered float samples through 16-bit PCM to WAV bytes and files on disk.
 * One table of clip names and lengths drives the parameterised tests, whose fixture renders and
 * converts its clip afresh for each test before the body measures it. Other tests go below the
 * finished clip to its score, to look at single notes and at the noise apart from the tones, and
 * an FFT-based measure tells tones from hiss. The file tests compare what lands in a scratch
 * folder with a new render, so they rely on rendering being repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Clips.h"
#include "Synth.h"
#include "Wav.h"

namespace {

using soundgen::kSampleRate;

// Assembles a little-endian value, so 44 AC 00 00 (hex) gives 0xAC44 = 44100. Each byte is widened
// to unsigned before its shift, because a byte of 0x80 or more shifted by 24 would not fit a
// signed int. There is no bounds check: callers assert the buffer's size first.
std::uint32_t ReadU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// The bytes promote to int here, which has ample room for a shift by 8, so a single cast at the
// end is enough.
std::uint16_t ReadU16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

std::string ReadTag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                       b.begin() + static_cast<std::ptrdiff_t>(at + 4));
}

// Level relative to 32768: a peak of 16384 gives about -6.02 dB. A peak of 0 would give minus
// infinity, so callers rule out silence first.
double Dbfs(int peak) {
    return 20.0 * std::log10(static_cast<double>(peak) / 32768.0);
}

// Intended length of each clip, with room for tuning but not for a clip gone wrong.
struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
};

// The order matters: the SmoothClips suite picks entries 1 to 3 by index. The table is also the
// full list of names that ClipNames() is compared with, so a new clip needs a row here.
const ClipCase kClips[] = {
    {"audio_UI_Other_01", 0.05, 0.12},     {"audio_UI_death_01", 0.8, 1.2},
    {"audio_UI_trophy_01", 0.9, 1.4},      {"audio_UI_Fireworks_01", 0.8, 1.2},
    {"audio_UI_Synthesis_01", 0.18, 0.32}, {"audio_bubble", 0.14, 0.26},
    {"combo_cleanup", 0.45, 0.75},         {"combo_hit_1", 0.14, 0.26},
    {"combo_hit_bonus", 0.45, 0.75},
};

// Readable parameter in test names and failure messages.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class ClipTest : public ::testing::TestWithParam<ClipCase> {
  protected:
    // A fatal assertion here makes gtest skip the test body, so the bodies can use both vectors
    // without checking that the clip exists or is non-empty.
    void SetUp() override {
        auto rendered = soundgen::RenderClip(GetParam().name);
        ASSERT_TRUE(rendered.has_value()) << GetParam().name << " is not made by the generator";
        mSamples = std::move(*rendered);
        ASSERT_FALSE(mSamples.empty());
        mPcm = soundgen::ToPcm16(mSamples);
    }

    // The samples before quantising, kept beside the PCM because range, DC offset and
    // repeatability are judged on the exact floats.
    std::vector<float> mSamples;
    std::vector<std::int16_t> mPcm;
};

TEST_P(ClipTest, SamplesAreFiniteAndLastTheIntendedTime) {
    // ASSERT rather than EXPECT in the loop: a broken clip stops at its first bad sample instead
    // of reporting thousands.
    for (std::size_t i = 0; i < mSamples.size(); ++i) {
        ASSERT_TRUE(std::isfinite(mSamples[i])) << "sample " << i;
        ASSERT_LE(std::abs(mSamples[i]), 1.0f) << "sample " << i << " would clip";
    }
    const double seconds = static_cast<double>(mSamples.size()) / kSampleRate;
    EXPECT_GE(seconds, GetParam().minSeconds);
    EXPECT_LE(seconds, GetParam().maxSeconds);
}

TEST_P(ClipTest, WavHeaderDescribesMonoPcm16At44100) {
    const std::vector<std::uint8_t> wav = soundgen::EncodeWav(mPcm, kSampleRate);
    const std::size_t dataBytes = mPcm.size() * 2;
    // Must come before the field reads below, which index the buffer unchecked.
    ASSERT_EQ(wav.size(), soundgen::kWavHeaderBytes + dataBytes);
    EXPECT_EQ(ReadTag(wav, 0), "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 4 + 4 bytes.
    EXPECT_EQ(ReadU32(wav, 4), wav.size() - 8);
    EXPECT_EQ(ReadTag(wav, 8), "WAVE");
    EXPECT_EQ(ReadTag(wav, 12), "fmt ");
    EXPECT_EQ(ReadU32(wav, 16), 16u);
    EXPECT_EQ(ReadU16(wav, 20), 1u) << "format must be integer PCM";
    EXPECT_EQ(ReadU16(wav, 22), 1u) << "channels";
    EXPECT_EQ(ReadU32(wav, 24), 44100u) << "sample rate";
    // Rate times block align: 44100 * 2 = 88200.
    EXPECT_EQ(ReadU32(wav, 28), 88200u) << "bytes per second";
    EXPECT_EQ(ReadU16(wav, 32), 2u) << "block align";
    EXPECT_EQ(ReadU16(wav, 34), 16u) << "bits per sample";
    EXPECT_EQ(ReadTag(wav, 36), "data");
    EXPECT_EQ(ReadU32(wav, 40), dataBytes);
    for (std::size_t i = 0; i < mPcm.size(); ++i) {
        // Samples follow the 44-byte header, two bytes each. The cast to a signed type restores
        // negatives: FE FF reads as 0xFFFE, which is -2.
        ASSERT_EQ(static_cast<std::int16_t>(ReadU16(wav, 44 + 2 * i)), mPcm[i]) << "sample " << i;
    }
}

TEST_P(ClipTest, PeakSitsBetweenMinus6AndMinus1Dbfs) {
    int peak = 0;
    for (std::int16_t s : mPcm) {
        // Widened to int before abs, since the magnitude of -32768 does not fit 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    ASSERT_GT(peak, 0) << "clip is silent";
    // In PCM steps the two limits admit peaks from 16423 to 29204.
    EXPECT_GE(Dbfs(peak), -6.0);
    EXPECT_LE(Dbfs(peak), -1.0);
}

TEST_P(ClipTest, StartsAndEndsAtSilenceWithoutDcOffset) {
    // Ten samples is well inside the fades; anything loud there would click.
    constexpr std::size_t kEdge = 10;
    // Keeps the two edge windows apart and their indices in range.
    ASSERT_GT(mPcm.size(), 2 * kEdge);
    EXPECT_LE(std::abs(mPcm.front()), 3);
    EXPECT_LE(std::abs(mPcm.back()), 3);
    for (std::size_t i = 0; i < kEdge; ++i) {
        // 330 steps is about 1% of full scale.
        EXPECT_LE(std::abs(mPcm[i]), 330) << "sample " << i << " from the start";
        EXPECT_LE(std::abs(mPcm[mPcm.size() - 1 - i]), 330) << "sample " << i << " from the end";
    }
    double sum = 0.0;
    for (float s : mSamples) {
        sum += s;
    }
    // The mean of a balanced wave is near 0, as its halves cancel. The limit of 0.005 equals about
    // 164 PCM steps.
    EXPECT_LT(std::abs(sum / static_cast<double>(mSamples.size())), 0.005) << "DC offset";
}

TEST_P(ClipTest, RendersTheSameSamplesEveryTime) {
    const auto again = soundgen::RenderClip(GetParam().name);
    ASSERT_TRUE(again.has_value());
    // Exact comparison with no tolerance, so even a last-bit difference, such as from noise that
    // carried on from the previous render, fails.
    EXPECT_EQ(*again, mSamples) << "builds would not be reproducible";
}

INSTANTIATE_TEST_SUITE_P(AllClips, ClipTest, ::testing::ValuesIn(kClips),
                         [](const ::testing::TestParamInfo<ClipCase>& param) {
                             return std::string(param.param.name);
                         });

// ---- clicks and hiss

// Each note of a clip, alone: its first and last millisecond must move far more gently than
// its body, or the clip clicks where that note joins the rest. A note that starts or stops at
// full level jumps there as much as anywhere in it.
class NoteJoins : public ::testing::TestWithParam<ClipCase> {};

TEST_P(NoteJoins, EveryNoteRampsInAndOut) {
    const auto score = soundgen::ClipScore(GetParam().name);
    ASSERT_TRUE(score.has_value());
    ASSERT_GT(score->NoteCount(), 0u);
    // About 44 samples at 44.1 kHz.
    const std::size_t edge = soundgen::SecondsToSamples(0.001);
    for (std::size_t i = 0; i < score->NoteCount(); ++i) {
        double start = 0.0;
        double end = 0.0;
        // The signal is indexed in clip time, not from the note's own start, which is why start
        // and end convert straight into positions in it.
        const soundgen::Signal note = score->Note(i, &start, &end);
        const std::size_t first = soundgen::SecondsToSamples(start);
        const std::size_t last = std::min(soundgen::SecondsToSamples(end), note.size());
        // Also keeps the two edge windows from overlapping and last - edge from wrapping below
        // zero.
        ASSERT_GT(last, first + 2 * edge) << "note " << i << " is too short to ramp";
        // Largest step between neighbouring samples within [from, to). A range of fewer than two
        // samples yields 0.
        auto jump = [&](std::size_t from, std::size_t to) {
            double most = 0.0;
            for (std::size_t n = from; n + 1 < to; ++n) {
                most = std::max(most, std::abs(note[n + 1] - note[n]));
            }
            return most;
        };
        const double body = jump(first, last);
        ASSERT_GT(body, 0.0) << "note " << i << " is silent";
        // Starts one sample early to include the step from silence into the note; a note at sample
        // 0 has no earlier sample, and the unsigned index would wrap. If the largest step in the
        // note is 0.08, the steps here may reach 0.02.
        EXPECT_LE(jump(first == 0 ? 0 : first - 1, first + edge), 0.25 * body)
            << "note " << i << " starts with a click at " << start << " s";
        // Ends one sample late to include the step out of the note, unless the signal stops there.
        EXPECT_LE(jump(last - edge, std::min(last + 1, note.size())), 0.25 * body)
            << "note " << i << " stops with a click at " << end << " s";
    }
}

// The record's two sounds and the game over; the others are struck (a tick, a pop, a tink, a
// bell) and start sharply on purpose.
INSTANTIATE_TEST_SUITE_P(SmoothClips, NoteJoins, ::testing::Values(kClips[1], kClips[2], kClips[3]),
                         [](const ::testing::TestParamInfo<ClipCase>& param) {
                             return std::string(param.param.name);
                         });

// Spectral flatness (geometric over arithmetic mean of the power spectrum, averaged over
// 2048-sample Hann frames, 100 Hz to 16 kHz): near 1 for noise, near 0 for tones.
double SpectralFlatness(const std::vector<float>& x) {
    constexpr std::size_t kN = 2048;
    std::vector<double> power(kN / 2, 0.0);
    std::vector<std::complex<double>> buf(kN);
    int frames = 0;
    // Frames overlap by half, and a remainder shorter than a frame is left out. Input under 2048
    // samples gives no frame at all; every bin then holds just the floor added below and the
    // result is 1, as if it were noise.
    for (std::size_t at = 0; at + kN <= x.size(); at += kN / 2) {
        for (std::size_t n = 0; n < kN; ++n) {
            // The window falls to 0 at both ends of the frame. Without it, the cut edges would
            // spread each tone over many bins and make tones look flatter than they are.
            const double w = 0.5 - 0.5 * std::cos(2.0 * soundgen::kPi * n / (kN - 1));
            buf[n] = x[at + n] * w;
        }
        // Iterative radix-2 FFT.
        for (std::size_t i = 1, j = 0; i < kN; ++i) {
            // j tracks i with its 11 bits reversed, by adding 1 at the top bit and carrying
            // downwards: i = 1, 2, 3 gives j = 1024, 512, 1536.
            std::size_t bit = kN >> 1;
            for (; (j & bit) != 0; bit >>= 1) {
                j ^= bit;
            }
            j ^= bit;
            // Swaps each pair once; without the test the second visit would undo the first.
            if (i < j) {
                std::swap(buf[i], buf[j]);
            }
        }
        // Merges transforms of length len / 2 into length len, from 2 up to 2048. This needs the
        // bit-reversed order made above.
        for (std::size_t len = 2; len <= kN; len <<= 1) {
            const std::complex<double> step = std::polar(1.0, -2.0 * soundgen::kPi / len);
            for (std::size_t i = 0; i < kN; i += len) {
                std::complex<double> w(1.0, 0.0);
                for (std::size_t k = 0; k < len / 2; ++k) {
                    // Both inputs are read before either slot is overwritten, as the transform
                    // works in place.
                    const std::complex<double> u = buf[i + k];
                    const std::complex<double> v = buf[i + k + len / 2] * w;
                    buf[i + k] = u + v;
                    buf[i + k + len / 2] = u - v;
                    w *= step;
                }
            }
        }
        // The input is real, so the upper half of the spectrum mirrors the lower and adds nothing.
        for (std::size_t k = 0; k < kN / 2; ++k) {
            power[k] += std::norm(buf[k]);
        }
        ++frames;
    }
    // Bins are about 21.5 Hz wide, so lo = 4 + 1 = 5 (108 Hz) and hi = 743, which is excluded.
    const std::size_t lo = 100 * kN / kSampleRate + 1;
    const std::size_t hi = 16000 * kN / kSampleRate;
    double logSum = 0.0;
    double sum = 0.0;
    for (std::size_t k = lo; k < hi; ++k) {
        // The small floor keeps the logarithm finite for an empty bin, and max avoids dividing by
        // zero frames.
        const double p = power[k] / std::max(frames, 1) + 1e-20;
        logSum += std::log(p);
        sum += p;
    }
    const double n = static_cast<double>(hi - lo);
    // The geometric mean goes through logarithms because a product of hundreds of powers could
    // leave the range of double. Powers 4 and 1 give 2 / 2.5 = 0.8. Loudness cancels out, so the
    // two signals compared need not be equally loud.
    return std::exp(logSum / n) / (sum / n);
}

// White noise measures about 0.9 and the old burst-and-crackle fireworks 0.44; a clip of
// tones with a quiet noise tail stays below a tenth of the noise's.
TEST(SoundGenTest, FireworksArePitchedNotHiss) {
    const auto fireworks = soundgen::RenderClip("audio_UI_Fireworks_01");
    ASSERT_TRUE(fireworks.has_value());
    soundgen::Noise noise(7);
    // Same length as the clip, so both measurements average the same number of frames.
    std::vector<float> white(fireworks->size());
    for (float& v : white) {
        v = static_cast<float>(0.5 * noise.Next());
    }
    const double reference = SpectralFlatness(white);
    ASSERT_GT(reference, 0.8) << "the measure itself is off";
    EXPECT_LT(SpectralFlatness(*fireworks), 0.1 * reference)
        << "the fireworks sound more like noise than like tones";
}

TEST(SoundGenTest, FireworksNoiseTailStaysWellUnderTheTones) {
    const auto score = soundgen::ClipScore("audio_UI_Fireworks_01");
    ASSERT_TRUE(score.has_value());
    auto energy = [](const soundgen::Signal& x) {
        double e = 0.0;
        for (double v : x) {
            e += v * v;
        }
        return e;
    };
    const double tones = energy(score->Mix(soundgen::Score::kTones | soundgen::Score::kFm));
    const double noise = energy(score->Mix(soundgen::Score::kNoise));
    ASSERT_GT(tones, 0.0);
    // Energies take 10 * log10, so -12 dB is about one sixteenth of the tones' energy. The tiny
    // addend keeps the logarithm finite for a score without noise, which then passes at -300 dB.
    EXPECT_LT(10.0 * std::log10(noise / tones + 1e-30), -12.0) << "noise level against the tones";
}

TEST(SoundGenTest, MakesExactlyTheNineClipsTheGamePlays) {
    std::set<std::string> expected;
    for (const ClipCase& c : kClips) {
        expected.insert(c.name);
    }
    std::set<std::string> made;
    for (std::string_view name : soundgen::ClipNames()) {
        made.insert(std::string(name));
    }
    EXPECT_EQ(made, expected);
    // The sets above drop duplicates, so only the count can reveal a repeated name.
    EXPECT_EQ(soundgen::ClipNames().size(), std::size(kClips)) << "a clip name is listed twice";
}

TEST(SoundGenTest, RefusesUnknownClipNames) {
    // Lookup has to be exact: an added extension, other letter case or a leading space must not
    // find a clip.
    for (const char* name : {"", "audio_missing", "audio_bubble.wav", "AUDIO_BUBBLE", "combo_hit_2",
                             " audio_bubble"}) {
        EXPECT_FALSE(soundgen::RenderClip(name).has_value()) << '"' << name << '"';
    }
}

TEST(SoundGenTest, Pcm16RoundsAndClampsOutOfRangeInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> in{0.0f, 0.5f, -0.5f, 1.0f, 2.0f, -2.0f, nan};
    // The negative limit is -32767, mirroring the positive one, and NaN becomes silence. At a
    // scale of 32767, 0.5 is 16383.5, which truncation would turn into 16383.
    const std::vector<std::int16_t> expected{0, 16384, -16384, 32767, 32767, -32767, 0};
    EXPECT_EQ(soundgen::ToPcm16(in), expected);
}

TEST(SoundGenTest, WavSamplesAreLittleEndian) {
    // 0x0102 has two different bytes, so a swapped order shows; -2 is 0xFFFE and covers the sign.
    // The rate of 8000 shows that the header follows the argument.
    const std::vector<std::int16_t> pcm{0x0102, -2};
    const std::vector<std::uint8_t> wav = soundgen::EncodeWav(pcm, 8000);
    ASSERT_EQ(wav.size(), 48u);
    EXPECT_EQ(ReadU32(wav, 24), 8000u);
    EXPECT_EQ(ReadU32(wav, 28), 16000u);
    const std::vector<std::uint8_t> data(wav.begin() + 44, wav.end());
    EXPECT_EQ(data, (std::vector<std::uint8_t>{0x02, 0x01, 0xFE, 0xFF}));
}

class WriteClipsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The clock reading, together with the test's name, keeps runs from sharing a folder.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        mDir = std::filesystem::temp_directory_path() /
               ("plonkit_soundgen_" + std::string(info->name()) + "_" + std::to_string(stamp));
        std::filesystem::create_directories(mDir);
    }
    void TearDown() override {
        // The error_code overload does not throw when the folder cannot be removed, so cleanup
        // cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(mDir, ec);
    }

    std::filesystem::path mDir;
};

TEST_F(WriteClipsTest, WritesEveryClipAsItsOwnWavFileWithinTheSizeBudget) {
    // Two levels are missing, so WriteClips has to create parent folders as well.
    const std::filesystem::path out = mDir / "gen" / "audio";  // not there yet
    std::string error;
    ASSERT_TRUE(soundgen::WriteClips(out, error)) << error;
    std::uintmax_t total = 0;
    for (std::string_view name : soundgen::ClipNames()) {
        const std::filesystem::path file = out / (std::string(name) + ".wav");
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        // Stream buffer iterators take the raw bytes; formatted reading would skip those that look
        // like whitespace.
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                              std::istreambuf_iterator<char>()};
        const auto samples = soundgen::RenderClip(name);
        ASSERT_TRUE(samples.has_value());
        EXPECT_EQ(bytes, soundgen::EncodeWav(soundgen::ToPcm16(*samples), kSampleRate)) << file;
        total += bytes.size();
    }
    // 512000 bytes hold about 5.8 s of audio, less than the 6.26 s that the upper limits in kClips
    // add up to, so the clips cannot all grow to their limits.
    EXPECT_LT(total, 500u * 1024u) << "sound effects outgrew their budget";
}

TEST_F(WriteClipsTest, ReportsAFolderThatCannotBeCreated) {
    // A regular file in the path blocks creating a folder below it whatever the user's
    // permissions, so this also holds when run as root.
    const std::filesystem::path blocker = mDir / "plain_file";
    std::ofstream(blocker) << "x";
    std::string error;
    EXPECT_FALSE(soundgen::WriteClips(blocker / "audio", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
