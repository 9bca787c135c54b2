// One full frame: a stretched background, 48 alpha-blended 136-unit sprites (a 6 x 8 board
// of pieces) and 20 texts, built into the draw list and drawn. Text pictures are made on the
// first frame and cached after, as in the game.
// BM_LoadingScreen draws the game's own loading screen from the packed "loading" bundle
// (built by plonkit_content; skipped when the bundle is not there).
//   bench_render --benchmark_filter=Software
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/app/Application.h"
#include "engine/bundle/BundleReader.h"
#include "engine/input/Input.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/FontLanguage.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {
namespace {

// Calls pixel(x, y, p) once for each pixel, row by row, with p at its four RGBA bytes; the
// callback must set all it needs, as the rest stays zero. The sprite's rect covers the whole
// texture.
template <class F>
std::shared_ptr<Sprite> MakeSprite(int w, int h, F pixel) {
    auto t = std::make_shared<Texture2D>();
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &t->rgba[static_cast<size_t>((y * w + x) * 4)];
            pixel(x, y, p);
        }
    }
    auto s = std::make_shared<Sprite>();
    s->texture = t;
    s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    return s;
}

// A rounded piece with soft edges (alpha everywhere along its rim).
std::shared_ptr<Sprite> Piece(uint8_t r, uint8_t g, uint8_t b) {
    return MakeSprite(136, 136, [=](int x, int y, uint8_t* p) {
        // Distance from the centre of the pixel to a box of half-size 44, grown by a radius of 20:
        // d is negative inside the piece and positive outside. On a middle row x = 131 gives d =
        // -0.5 and alpha 1, x = 132 gives d = 0.5 and alpha 0. At a corner, pixel (126, 125) gives
        // d of about -0.19 and alpha of about 0.69.
        float dx = std::fabs(x + 0.5f - 68.0f) - 44.0f;
        float dy = std::fabs(y + 0.5f - 68.0f) - 44.0f;
        float d = std::sqrt(std::fmax(dx, 0.0f) * std::fmax(dx, 0.0f) +
                            std::fmax(dy, 0.0f) * std::fmax(dy, 0.0f)) -
                  20.0f;
        float a = std::fmin(1.0f, std::fmax(0.0f, 0.5f - d));
        p[0] = r;
        p[1] = g;
        p[2] = b;
        p[3] = static_cast<uint8_t>(a * 255.0f);
    });
}

// Starts from a reset application, so nothing of an earlier benchmark's scene is drawn. Both
// callers set the input screen size before calling it.
void BuildScene(bool turned) {
    Application::ResetForTests();
    FontLanguage::Set("en");
    Node* canvas = World::Get().CreateRoot("UICanvas");
    canvas->AddComponent<Canvas>();
    Application::FitCanvases();
    Node* bg = canvas->CreateChild("Bg");
    bg->SetAnchors({0, 0}, {1, 1});
    bg->SetSizeDelta({0, 0});
    // An opaque vertical gradient. At y = 255 red is 40 + 63 = 103 and green 60 + 51 = 111, so the
    // bytes never wrap.
    bg->AddComponent<Image>()->SetSprite(MakeSprite(64, 256, [](int, int y, uint8_t* p) {
        p[0] = static_cast<uint8_t>(40 + y / 4);
        p[1] = static_cast<uint8_t>(60 + y / 5);
        p[2] = 140;
        p[3] = 255;
    }));
    // Four sprites are shared by the 48 pieces, 12 pieces to each.
    const std::shared_ptr<Sprite> pieces[4] = {Piece(240, 90, 80), Piece(250, 200, 60),
                                               Piece(80, 190, 120), Piece(70, 140, 240)};
    for (int i = 0; i < 48; ++i) {
        Node* n = canvas->CreateChild("Piece" + std::to_string(i));
        // The step equals the piece size, so unturned neighbours meet edge to edge: x runs from
        // -340 to 340 and y from -500 to 452.
        n->SetAnchoredPosition({-340.0f + static_cast<float>(i % 6) * 136.0f,
                                -500.0f + static_cast<float>(i / 6) * 136.0f});
        n->SetSizeDelta({136, 136});
        if (turned) {
            // Angles run from 5 to 83 degrees in steps of 13, so no piece ends up upright or at a
            // right angle.
            n->SetLocalRotation(static_cast<float>(i % 7) * 13.0f + 5.0f);
        }
        n->AddComponent<Image>()->SetSprite(pieces[i % 4]);
    }
    for (int i = 0; i < 20; ++i) {
        Node* n = canvas->CreateChild("Text" + std::to_string(i));
        // Two columns of ten: even texts on the left, odd on the right, from y = 900 down to 90.
        n->SetAnchoredPosition(
            {i % 2 == 0 ? -270.0f : 270.0f, 900.0f - static_cast<float>(i / 2) * 90.0f});
        n->SetSizeDelta({500, 80});
        Text* t = n->AddComponent<Text>();
        // Each string is different (i = 19 gives "Score 23446"), so no two texts can share one
        // picture.
        t->text = i == 0 ? "Loading..." : "Score " + std::to_string(i * 1234);
        t->fontSize = 44 + (i % 3) * 6;
        t->color = Color::FromBytes(255, 255, 255);
        t->bold = i % 2 == 0;
    }
}

// The benchmark argument is the width, and the height follows at 9:16: 1080 gives 1920, 540 gives
// 960. The scene is built once and stays unchanged, so the loop times drawing alone.
void Frame(benchmark::State& state, SdlOffscreen::Kind kind, bool turned) {
    const int w = static_cast<int>(state.range(0));
    const int h = w * 16 / 9;
    Input::SetScreenSize(w, h);
    BuildScene(turned);
    SdlOffscreen shot(kind, FontSet::FromFolder(PLONKIT_BENCH_FONT_DIR, PLONKIT_BENCH_FONT_PREFIX));
    // This untimed frame shows whether the renderer works at all, and makes the text pictures, so
    // that the loop measures frames with a filled cache.
    if (!shot.Render(w, h)) {
        state.SkipWithError("no renderer");
        return;
    }
    shot.Finish();
    for (auto _ : state) {
        shot.Render(w, h);
        // Finish is inside the timed loop, so its cost is part of the frame time.
        shot.Finish();
    }
    // Read while shot is still alive. The counters carry no flag, so they are reported as they
    // stand, not divided by the iterations.
    const SdlRenderer::Stats& s = shot.Renderer()->LastStats();
    state.counters["copies"] = s.copies;
    state.counters["turned"] = s.rotatedCopies;
    state.counters["geometry"] = s.geometryCalls;
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
    Application::ResetForTests();
}

void BM_SoftwareFrame(benchmark::State& state) {
    Frame(state, SdlOffscreen::Kind::Software, false);
}
void BM_SoftwareFrameTurned(benchmark::State& state) {
    Frame(state, SdlOffscreen::Kind::Software, true);
}
void BM_OpenGLFrame(benchmark::State& state) {
    Frame(state, SdlOffscreen::Kind::OpenGL, false);
}
void BM_OpenGLFrameTurned(benchmark::State& state) {
    Frame(state, SdlOffscreen::Kind::OpenGL, true);
}

// The draw list alone (the part that is the same for every backend).
void BM_BuildList(benchmark::State& state) {
    Input::SetScreenSize(1080, 1920);
    BuildScene(false);
    DrawListBuilder builder;
    DrawList list;
    for (auto _ : state) {
        // The builder and the list are kept across iterations, so the loop measures repeated
        // builds into the same list, not the first one.
        builder.Build(World::Get(), 1080, 1920, list);
        // Keeps the compiler from treating the built vertices as unused.
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(list.TriangleCount());
    Application::ResetForTests();
}

// The loading screen as the game shows it: its template, sprites, rainbow material and the
// loading text, at 1080 x 1920 and 540 x 960.
void BM_LoadingScreen(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = w * 16 / 9;
    Input::SetScreenSize(w, h);
    Application::ResetForTests();
    // The decoder and the component types are put in place before the bundle is read and its
    // template instantiated; keep this order.
    SdlImageDecoder::Install();
    ComponentRegistry::RegisterEngineComponents();
    BundleContents bundle = BundleReader::ReadFile(PLONKIT_BENCH_DATA_DIR "/loading");
    std::shared_ptr<Template> tpl;
    for (const auto& a : bundle.assets) {
        if (a->Name() == "Loading") {
            tpl = std::dynamic_pointer_cast<Template>(a);
        }
    }
    // Without a template the benchmark is skipped here, before the lookup that refers to the
    // bundle is installed.
    if (!tpl) {
        state.SkipWithError("no loading bundle (build plonkit_content)");
        return;
    }
    // Textures are passed over, so a name shared by a texture and another asset gives the other
    // asset, and a name that only a texture has gives null. The lambda holds the local bundle by
    // reference, so it must be removed before this function ends.
    Assets::SetLookup([&bundle](const std::string& name) -> std::shared_ptr<Asset> {
        for (const auto& a : bundle.assets) {
            if (a->Name() == name && !std::dynamic_pointer_cast<Texture2D>(a)) {
                return a;
            }
        }
        return nullptr;
    });
    FontLanguage::Set("en");
    Node* canvas = World::Get().CreateRoot("UICanvas");
    canvas->AddComponent<Canvas>();
    Application::FitCanvases();
    Node* screen = Instantiate(tpl.get(), canvas);
    Node* label = screen != nullptr ? screen->Find("Text") : nullptr;
    // If the screen, its "Text" node or the component is missing, the label is left alone and the
    // benchmark still runs.
    if (Text* t = label != nullptr ? label->GetComponent<Text>() : nullptr) {
        t->text = "Loading...";
    }
    SdlOffscreen shot(SdlOffscreen::Kind::Software,
                      FontSet::FromFolder(PLONKIT_BENCH_FONT_DIR, PLONKIT_BENCH_FONT_PREFIX));
    // An untimed first frame, so that one-time work such as making the text picture stays out of
    // the loop.
    shot.Render(w, h);
    // When the variable names a folder, the frame is saved there for a look by eye, before timing
    // starts. The width in the name keeps the two sizes apart, as in loading-1080.png.
    if (const char* out = std::getenv("PLONKIT_BENCH_SHOT")) {
        shot.SavePng(std::string(out) + "/loading-" + std::to_string(w) + ".png");
    }
    for (auto _ : state) {
        shot.Render(w, h);
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
    Application::ResetForTests();
    // Drops the lambda before the bundle it refers to is destroyed.
    Assets::SetLookup(nullptr);
}

// Real time makes the results go by the wall clock rather than the main thread's CPU time, so
// waiting and work on other threads count as well.
BENCHMARK(BM_LoadingScreen)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareFrame)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareFrameTurned)
    ->Arg(1080)
    ->Arg(540)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_OpenGLFrame)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenGLFrameTurned)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond)->UseRealTime();
// Takes no argument, since the function fixes its size at 1080 x 1920.
BENCHMARK(BM_BuildList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
