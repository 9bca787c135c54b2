/*
 * Builds small zip archives in a temporary directory, reads them back through BundleReader and
 * compares the assets and error lines that come out. Good archives go through ExpectGood, whether
 * read from memory or from disk. An archive that is broken as a whole gives one error and no
 * assets, while a bad entry inside a sound archive costs only that entry. The image decoder is
 * shared static state, so the fixture clears it after each test. The last part checks the WAV and
 * PNG header readers on bytes alone, without an archive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "engine/bundle/BundleReader.h"
#include "engine/bundle/ImageCodec.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Graphic.h"
#include "tests/engine/BundleWriter.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::Bytes;
using testing::BytesOf;
using testing::Comp;
using testing::EngineTest;
using testing::MakePng;
using testing::MakeWav;
using testing::Must;
using testing::WriteZip;
namespace fs = std::filesystem;

// Six entries that become seven assets, because the sprite entry yields both a texture and a
// sprite named Block_2. The material refers to Scroll and the panel to Block_2, so the names here
// must match those in kPanel and kGray.
constexpr const char* kGoodManifest = R"({"assets": [
  {"name": "Block_2", "kind": "sprite", "file": "sprites/block_2.png", "pivot": [0.5, 0],
   "border": [1, 2, 3, 4]},
  {"name": "Scroll", "kind": "texture", "file": "tex/scroll.png", "repeat": true},
  {"name": "Panel", "kind": "template", "file": "templates/panel.json"},
  {"name": "MaterialGray", "kind": "material", "file": "materials/gray.json"},
  {"name": "Merge", "kind": "clip", "file": "clips/merge.wav"},
  {"name": "Local", "kind": "text", "file": "Txt/Local.txt"}
]})";

constexpr const char* kPanel = R"({"name": "Panel", "children": [
  {"name": "Icon", "components": [{"type": "Image", "sprite": "Block_2"}]}]})";

// Of the three floats only _Amount can be kept: 1e300 is beyond the range of a float and _Text
// holds a string. Each pair of hex digits in the color is 128.
constexpr const char* kGray = R"({"shader": "Gray", "texture": "Scroll", "color": "#80808080",
  "offset": [0.25, 0], "floats": {"_Amount": 0.5, "_Huge": 1e300, "_Text": "x"}})";

// Looks up by name and type together, since a sprite and its texture share one name. A match of
// the wrong type does not end the search, and null means that no asset fits both.
template <class T>
std::shared_ptr<T> Get(const BundleContents& c, const std::string& name) {
    for (const auto& a : c.assets) {
        if (a->Name() == name) {
            if (auto t = std::dynamic_pointer_cast<T>(a)) {
                return t;
            }
        }
    }
    return nullptr;
}

class BundleReaderTest : public EngineTest {
  protected:
    // The component types are registered before a bundle is read, because the panel template names
    // an Image. The process id and test name in the path keep parallel test processes out of each
    // other's files.
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::RegisterEngineComponents();
        mDir = fs::temp_directory_path() /
               ("plonkit_bundle_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A directory left by an earlier process with the same id would mix old files into this
        // test.
        fs::remove_all(mDir);
    }
    void TearDown() override {
        // A decoder may capture locals of the test that installed it, so it must not outlive that
        // test. Doing this here also covers a test that an ASSERT ended early.
        ImageCodec::SetDecoder(nullptr);
        fs::remove_all(mDir);
        EngineTest::TearDown();
    }

  public:  // the case table builds archives through the fixture
    // Writes the archive under mDir and returns the same archive as bytes, so one call serves both
    // the memory and the file reader. ReadFile in the first test relies on the default name. A
    // failed build shows up as an empty result and fails the test here, not later as a puzzling
    // read error.
    Bytes Zip(const std::vector<std::pair<std::string, Bytes>>& entries,
              const std::string& file = "bundle.zip") {
        Bytes b = WriteZip(mDir / file, entries);
        EXPECT_FALSE(b.empty()) << "could not build the test archive";
        return b;
    }
    // The paths must equal the file values in kGoodManifest. The clip has 5512 samples, which at
    // 22050 per second is 0.24998 s; ExpectGood therefore compares its length with a tolerance.
    std::vector<std::pair<std::string, Bytes>> GoodEntries() {
        return {
            {"manifest.json", BytesOf(kGoodManifest)}, {"sprites/block_2.png", MakePng(3, 2)},
            {"tex/scroll.png", MakePng(4, 5)},         {"templates/panel.json", BytesOf(kPanel)},
            {"materials/gray.json", BytesOf(kGray)},   {"clips/merge.wav", MakeWav(5512)},
            {"Txt/Local.txt", BytesOf("1|Play|Jouer")}};
    }
    fs::path mDir;
};

// A failed ASSERT leaves only this function, not the test that called it, so the file round still
// runs after a failed memory round.
void ExpectGood(const BundleContents& c) {
    EXPECT_TRUE(c.ok);
    EXPECT_TRUE(c.errors.empty()) << (c.errors.empty() ? "" : c.errors.front());

    auto spriteTex = Get<Texture2D>(c, "Block_2");
    auto sprite = Get<Sprite>(c, "Block_2");
    ASSERT_TRUE(spriteTex && sprite) << "a sprite brings its texture along";
    EXPECT_EQ(sprite->texture, spriteTex);
    EXPECT_EQ(spriteTex->width, 3);
    EXPECT_EQ(spriteTex->height, 2);
    // The manifest gives no rectangle for the sprite, so it covers the whole 3 by 2 texture.
    EXPECT_FLOAT_EQ(sprite->rect.w, 3);
    EXPECT_FLOAT_EQ(sprite->rect.h, 2);
    EXPECT_EQ(sprite->pivot, (Vec2{0.5f, 0}));
    EXPECT_FLOAT_EQ(sprite->border[3], 4);
    EXPECT_FALSE(spriteTex->encoded.empty());
    EXPECT_TRUE(spriteTex->rgba.empty()) << "no decoder installed: sizes only";

    auto scroll = Get<Texture2D>(c, "Scroll");
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->width, 4);
    EXPECT_EQ(scroll->height, 5);
    EXPECT_TRUE(scroll->repeat);
    EXPECT_FALSE(Get<Sprite>(c, "Scroll")) << "a plain texture is no sprite";

    auto panel = Get<Template>(c, "Panel");
    ASSERT_TRUE(panel && panel->prototype);
    ASSERT_NE(panel->prototype->Find("Icon"), nullptr);
    EXPECT_EQ(Comp<Image>(panel->prototype->Find("Icon")).SpriteName(), "Block_2");
    // Reading a template builds its node tree but must not put that tree into the running world.
    EXPECT_FALSE(panel->prototype->InWorld());

    auto gray = Get<Material>(c, "MaterialGray");
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->shader, ShaderKind::Gray);
    // Compares pointers: the material has to share the very texture listed in the bundle, not hold
    // a second one of equal content.
    EXPECT_EQ(gray->texture, scroll) << "the material's texture is resolved inside the bundle";
    EXPECT_FLOAT_EQ(gray->GetFloat("_Amount"), 0.5f);
    EXPECT_FALSE(gray->HasFloat("_Huge")) << "a number a float cannot hold is skipped";
    EXPECT_FALSE(gray->HasFloat("_Text"));
    EXPECT_EQ(gray->textureOffset, (Vec2{0.25f, 0}));
    EXPECT_EQ(gray->color, Color::FromBytes(128, 128, 128, 128));

    auto clip = Get<AudioClip>(c, "Merge");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->length, 0.25f, 1e-4f);
    EXPECT_FALSE(clip->data.empty());

    auto text = Get<TextAsset>(c, "Local");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "1|Play|Jouer");
    EXPECT_EQ(c.assets.size(), 7u);
}

TEST_F(BundleReaderTest, ReadsEveryKindFromMemoryAndFromAFile) {
    Bytes zip = Zip(GoodEntries());
    {
        SCOPED_TRACE("memory");
        ExpectGood(BundleReader::ReadMemory(zip.data(), zip.size()));
    }
    {
        SCOPED_TRACE("file");
        ExpectGood(BundleReader::ReadFile((mDir / "bundle.zip").string()));
    }
}

// First installs a decoder that works, then one that refuses all images, and reads the same
// archive with each.
TEST_F(BundleReaderTest, InstalledDecoderFillsThePixels) {
    int calls = 0;
    ImageCodec::SetDecoder(
        [&](const uint8_t* data, size_t size, int* w, int* h, std::vector<uint8_t>* rgba) {
            // Counts decodes: the archive has two PNG files, and the sprite shares its texture, so
            // a third call would mean a file was decoded twice.
            ++calls;
            if (!ImageCodec::PngSize(data, size, w, h)) {
                return false;
            }
            // Four bytes per pixel, so Scroll at 4 by 5 must end up with 80.
            rgba->assign(static_cast<size_t>(*w * *h * 4), 7);
            return true;
        });
    Bytes zip = Zip(GoodEntries());
    BundleContents c = BundleReader::ReadMemory(zip.data(), zip.size());
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(Get<Texture2D>(c, "Scroll"));
    EXPECT_EQ(Get<Texture2D>(c, "Scroll")->rgba.size(), 4u * 5 * 4);

    // The refusal takes away both textures. The panel survives although its Image names Block_2,
    // because a template keeps the sprite by name and does not need it while being read.
    ImageCodec::SetDecoder(
        [](const uint8_t*, size_t, int*, int*, std::vector<uint8_t>*) { return false; });
    c = BundleReader::ReadMemory(zip.data(), zip.size());
    EXPECT_FALSE(Get<Texture2D>(c, "Scroll"));
    EXPECT_EQ(c.errors.size(), 3u) << "two textures, and the material that needs one";
    EXPECT_TRUE(Get<Template>(c, "Panel")) << "the rest still comes back";
}

// ---- broken archives

struct BrokenArchive {
    const char* label;
    // Runs inside the test and not when the table is set up, because writing an archive needs the
    // fixture and its directory.
    std::function<Bytes(BundleReaderTest&)> make;
    // A piece of the expected message, so the wording around it may change without breaking the
    // case.
    const char* errorPart;
};

void PrintTo(const BrokenArchive& c, std::ostream* os) {
    *os << c.label << ": error names \"" << c.errorPart << '"';
}

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BundleReaderBroken : public BundleReaderTest,
                           public ::testing::WithParamInterface<BrokenArchive> {};

// The rule for an archive that fails as a whole: not ok, no assets at all, and exactly one error
// line that tells the reason.
TEST_P(BundleReaderBroken, IsReportedWithoutCrashing) {
    Bytes bytes = GetParam().make(*this);
    BundleContents c = BundleReader::ReadMemory(bytes.data(), bytes.size());
    EXPECT_FALSE(c.ok);
    EXPECT_TRUE(c.assets.empty());
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_NE(c.errors[0].find(GetParam().errorPart), std::string::npos) << c.errors[0];
}

// The cases run from bytes that are no zip at all to a sound zip with an unusable manifest. The
// last three manifest cases differ in kind: cut JSON, valid JSON with assets of the wrong type,
// and valid JSON whose top level is no object.
INSTANTIATE_TEST_SUITE_P(
    Archives, BundleReaderBroken,
    ::testing::Values(
        BrokenArchive{"not_a_zip", [](BundleReaderTest&) { return BytesOf("hello, not a zip"); },
                      "bad archive"},
        BrokenArchive{"empty", [](BundleReaderTest&) { return Bytes{}; }, "empty"},
        BrokenArchive{"cut_in_half",
                      [](BundleReaderTest& f) {
                          Bytes b = f.Zip(f.GoodEntries());
                          // A zip keeps its directory at the end, so the first half still starts
                          // like an archive but has lost its list of entries.
                          b.resize(b.size() / 2);
                          return b;
                      },
                      "bad archive"},
        BrokenArchive{"no_manifest",
                      [](BundleReaderTest& f) {
                          return f.Zip({{"sprites/block_2.png", MakePng(1, 1)}});
                      },
                      "manifest.json"},
        BrokenArchive{"manifest_not_json",
                      [](BundleReaderTest& f) {
                          return f.Zip({{"manifest.json", BytesOf("{")}});
                      },
                      "bad manifest"},
        BrokenArchive{"manifest_assets_not_array",
                      [](BundleReaderTest& f) {
                          return f.Zip({{"manifest.json", BytesOf(R"({"assets": 5})")}});
                      },
                      "bad manifest"},
        BrokenArchive{"manifest_is_array",
                      [](BundleReaderTest& f) {
                          return f.Zip({{"manifest.json", BytesOf("[]")}});
                      },
                      "bad manifest"},
        BrokenArchive{"too_many_entries",
                      [](BundleReaderTest& f) {
                          std::vector<std::pair<std::string, Bytes>> many;
                          // Runs up to and including the limit, which makes one entry too many.
                          // None of them is a manifest, so the count has to be checked before the
                          // manifest is looked for, or the error would be a different one.
                          for (size_t i = 0; i <= BundleReader::kMaxEntries; ++i) {
                              std::string name = "f";
                              name += std::to_string(i);
                              many.push_back({name, Bytes{1}});
                          }
                          return f.Zip(many);
                      },
                      "too many entries"}),
    [](const auto& p) { return std::string(p.param.label); });

TEST_F(BundleReaderTest, MissingFileIsReported) {
    BundleContents c = BundleReader::ReadFile((mDir / "nowhere.zip").string());
    EXPECT_FALSE(c.ok);
    ASSERT_EQ(c.errors.size(), 1u);
    EXPECT_NE(c.errors[0].find("nowhere.zip"), std::string::npos);
    // Opening a path that exists is not enough: a folder has to be reported like a missing file.
    // This call also creates mDir, as no archive was written in this test.
    fs::create_directories(mDir / "a_folder");
    c = BundleReader::ReadFile((mDir / "a_folder").string());
    EXPECT_FALSE(c.ok);
    EXPECT_EQ(c.errors.size(), 1u);
}

// Of the 14 entries, Good and GoodTemplate are flawless; the other 12 give one error line each.
// LostTexture is among those 12 and is still kept, so errors and assets are not exact opposites.
TEST_F(BundleReaderTest, BadAssetsAreReportedAndTheGoodOnesStillComeBack) {
    Bytes cut = MakePng(2, 2);
    // Signature, chunk length, chunk type and width fill the first 20 bytes, so the cut comes just
    // before the height.
    cut.resize(20);
    Bytes zeroWidth = MakePng(1, 1);
    // Bytes 16 to 19 hold the width; the height stays 1, so only the zero width can be the cause
    // of the refusal.
    zeroWidth[16] = zeroWidth[17] = zeroWidth[18] = zeroWidth[19] = 0;
    Bytes zip = Zip({
        {"manifest.json", BytesOf(R"({"assets": [
            {"name": "Good", "kind": "sprite", "file": "good.png"},
            {"name": "Broken", "kind": "sprite", "file": "broken.png"},
            {"name": "Zero", "kind": "texture", "file": "zero.png"},
            {"name": "Cut", "kind": "sprite", "file": "cut.png"},
            {"name": "GoodTemplate", "kind": "template", "file": "good.json"},
            {"name": "BadJson", "kind": "template", "file": "bad.json"},
            {"name": "Unknown", "kind": "template", "file": "unknown.json"},
            {"name": "BadMaterial", "kind": "material", "file": "bad.json"},
            {"name": "LostTexture", "kind": "material", "file": "lost.json"},
            {"name": "NotWav", "kind": "clip", "file": "good.json"},
            {"name": "Strange", "kind": "video", "file": "good.json"},
            {"kind": "sprite", "file": "good.png"},
            {"name": "Absent", "kind": "sprite", "file": "absent.png"},
            7
        ]})")},
        {"good.png", MakePng(2, 2)},
        {"broken.png", BytesOf("certainly not a png")},
        {"zero.png", zeroWidth},
        {"cut.png", cut},
        {"good.json", BytesOf(R"({"name": "T"})")},
        {"bad.json", BytesOf(R"({"name": )")},
        {"unknown.json", BytesOf(R"({"components": [{"type": "Mystery"}]})")},
        {"lost.json", BytesOf(R"({"texture": "Nowhere"})")},
    });
    BundleContents c = BundleReader::ReadMemory(zip.data(), zip.size());
    EXPECT_TRUE(c.ok) << "the archive itself is fine";
    EXPECT_TRUE(Get<Sprite>(c, "Good"));
    EXPECT_TRUE(Get<Template>(c, "GoodTemplate"));
    EXPECT_TRUE(Get<Material>(c, "LostTexture")) << "kept, without its texture";
    for (const char* bad : {"Broken", "Zero", "Cut", "BadJson", "Unknown", "BadMaterial", "NotWav",
                            "Strange", "Absent"}) {
        // Asks for the base type, so an asset of any kind left under a bad name fails the check,
        // including the texture of a broken sprite.
        EXPECT_FALSE(Get<Asset>(c, bad)) << bad;
        EXPECT_TRUE(
            std::any_of(c.errors.begin(), c.errors.end(),
                        [&](const std::string& e) { return e.find(bad) != std::string::npos; }))
            << "no error line names " << bad;
    }
    // The line has to name the texture that was not found, not only the material that wanted it.
    EXPECT_TRUE(std::any_of(c.errors.begin(), c.errors.end(), [](const std::string& e) {
        return e.find("Nowhere") != std::string::npos;
    }));
    EXPECT_EQ(c.errors.size(), 12u) << "one line per bad entry";
    // The texture and sprite of Good, then GoodTemplate and LostTexture.
    EXPECT_EQ(c.assets.size(), 4u);
}

// ---- WAV and PNG headers

struct WavCase {
    const char* label;
    Bytes wav;
    // Zero stands for a file whose length cannot be told.
    float seconds;
};

void PrintTo(const WavCase& c, std::ostream* os) {
    *os << "a WAV file of " << c.wav.size() << " bytes, " << c.seconds << " s long";
}

class WavLengthOf : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavLengthOf, ReadsTheLengthFromTheHeaders) {
    const Bytes& w = GetParam().wav;
    EXPECT_NEAR(WavLength(w.data(), w.size()), GetParam().seconds, 1e-5f);
}

// Only shortens: a count beyond the end leaves the bytes as they are, where a plain resize would
// pad them with zeros.
Bytes Cut(Bytes b, size_t n) {
    b.resize(std::min(n, b.size()));
    return b;
}

// Lengths are samples per channel over the rate: 11025 / 44100 = 0.25 for the stereo file. Where
// the data chunk claims more than the file holds, the bytes present count: 22050 bytes after the
// 44 byte header are 11025 samples of two bytes, half a second. Cutting at 36 ends the file right
// after the format chunk, cutting at 30 ends it inside that chunk.
INSTANTIATE_TEST_SUITE_P(
    Files, WavLengthOf,
    ::testing::Values(WavCase{"mono_16", MakeWav(22050), 1.0f},
                      WavCase{"stereo_44k", MakeWav(11025, {44100, 2, 16, 1, false, -1}), 0.25f},
                      WavCase{"float_samples", MakeWav(4800, {48000, 1, 32, 3, false, -1}), 0.1f},
                      WavCase{"chunk_before_fmt", MakeWav(2205, {22050, 1, 16, 1, true, -1}), 0.1f},
                      WavCase{"data_longer_than_the_file",
                              MakeWav(2205, {22050, 1, 16, 1, false, 1 << 30}), 0.1f},
                      WavCase{"truncated_data", Cut(MakeWav(22050), 44 + 22050), 0.5f},
                      WavCase{"compressed_format", MakeWav(22050, {22050, 1, 16, 2, false, -1}),
                              0.0f},
                      WavCase{"no_data_chunk", Cut(MakeWav(100), 36), 0.0f},
                      WavCase{"cut_inside_fmt", Cut(MakeWav(100), 30), 0.0f},
                      WavCase{"not_riff", BytesOf("RIFX....WAVEfmt "), 0.0f},
                      WavCase{"empty", Bytes{}, 0.0f}),
    [](const auto& p) { return std::string(p.param.label); });

TEST(PngSizeTest, HeaderChecks) {
    int w = 0, h = 0;
    Bytes png = MakePng(17, 300);
    EXPECT_TRUE(ImageCodec::PngSize(png.data(), png.size(), &w, &h));
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 300);
    // Width and height end at byte 24, so 23 is the longest length that must still be refused.
    EXPECT_FALSE(ImageCodec::PngSize(png.data(), 23, &w, &h)) << "too short for the header";
    EXPECT_FALSE(ImageCodec::PngSize(nullptr, 100, &w, &h));
    Bytes huge = png;
    // Byte 16 is the highest byte of the width. With 0x7F the value stays positive in a signed
    // int, so it takes a size limit to refuse it, not a test for negative numbers.
    huge[16] = 0x7F;  // width 2^30
    EXPECT_FALSE(ImageCodec::PngSize(huge.data(), huge.size(), &w, &h));
    Bytes wrongChunk = png;
    // Spoils the first letter of the chunk type, so sizes are not read from a chunk that is not
    // the header.
    wrongChunk[12] = 'X';
    EXPECT_FALSE(ImageCodec::PngSize(wrongChunk.data(), wrongChunk.size(), &w, &h));
}

}  // namespace
}  // namespace engine
