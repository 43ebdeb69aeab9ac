// One play-screen frame: 1920x1080, two side-by-side cameras, each showing a 2048x1024 opaque picture and
// 30 item sprites of 128x128, under a UI of 20 images and 5 labels, drawn with the software renderer.
// Baseline, measured in the same run: a plain copy of a 1920x1080x4 frame buffer.
// Also drawn with the accelerated renderer when a display and a GPU driver are available.
// Usage: bench_frame [frame.png]  (writes the measured frame when a file name is given)

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Fills the background with gradients, so neighbouring pixels differ: the last pixel (2047, 1023)
// gets red 255, green 255 and blue 0. Alpha is 255 throughout, which makes the picture fully
// opaque.
std::shared_ptr<Texture> Picture() {
    auto t = std::make_shared<Texture>(2048, 1024);
    auto& px = t->mutablePixels();
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 2048; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 2048 + x) * 4];
            p[0] = static_cast<std::uint8_t>(x / 8);
            p[1] = static_cast<std::uint8_t>(y / 4);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            p[3] = 255;
        }
    t->Apply();
    return t;
}

// Draws a filled disc on a transparent square, so an item has both opaque and clear pixels. The
// centre lies at 63.5, between the two middle pixels: in row 63, x = 4 is 59.5 away and gets
// filled, while x = 3 is 60.5 away and stays clear.
std::shared_ptr<Texture> Item(Color c) {
    auto t = std::make_shared<Texture>(128, 128, Color::Clear());
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const float dx = x - 63.5f, dy = y - 63.5f;
            if (dx * dx + dy * dy < 60.f * 60.f) t->SetPixel(x, y, c);
        }
    t->Apply();
    return t;
}

void BuildScene() {
    SceneManager::BuildSceneImmediate("bench", [](Scene& s) {
        auto picture = Sprite::Create(Picture(), {0.5f, 0.5f}, 1.f);
        // A fixed seed gives the same item positions and colours on each run, which keeps timings
        // comparable.
        Random::InitState(7);
        for (int w = 0; w < 2; ++w) {
            GameObject* world = s.CreateRoot(w == 0 ? "World" : "World2");
            // The worlds stand 5000 units apart, and each also has its own layer, so neither
            // camera draws the other's sprites.
            world->transform().SetPosition({w * 5000.f, 0.f, 0.f});
            const int layer = w == 0 ? 0 : 8;
            GameObject* back = GameObject::Create("Back", world);
            back->SetLayer(layer);
            back->AddComponent<SpriteRenderer>(picture);
            for (int i = 0; i < 30; ++i) {
                GameObject* item = GameObject::Create("Item", world);
                item->SetLayer(layer);
                // Half of the 1920x1080 screen shows about 910x1024 units, so these ranges keep
                // item centres in view (420 < 455, 480 < 512). Items near an edge may be partly
                // cut off, but none falls wholly outside.
                item->transform().SetLocalPosition(
                    {Random::Range(-420.f, 420.f), Random::Range(-480.f, 480.f), -1.f});
                // Each item has a texture of its own, 60 over both worlds, while the 20 UI icons
                // further down share one sprite.
                auto* sr = item->AddComponent<SpriteRenderer>(Sprite::Create(
                    Item({Random::Value(), Random::Value(), Random::Value(), 1.f}), {0.5f, 0.5f}, 1.f));
                sr->sortingOrder = 1;
            }
            GameObject* camObj = s.CreateRoot(w == 0 ? "Camera" : "Camera2");
            camObj->transform().SetPosition({w * 5000.f, 0.f, -10.f});
            auto* cam = camObj->AddComponent<Camera>();
            // Half the visible height: 512 shows the full 1024 units of the picture from top to
            // bottom, and its sides are cut off by the narrow viewport.
            cam->orthographicSize = 512.f;
            // The first camera takes the left half of the screen (x from 0 to 0.5), the second the
            // right half (0.5 to 1).
            cam->rect = {w * 0.5f, 0.f, 0.5f, 1.f};
            // Must match the layer set on this world's sprites: layer 0 gives mask 1, layer 8
            // gives 256.
            cam->cullingMask = 1u << layer;
        }
        GameObject* canvasObj = s.CreateRoot("Canvas");
        RectTransform::GetOrAdd(canvasObj);
        canvasObj->AddComponent<Canvas>();
        auto icon = Sprite::Create(Item({1.f, 0.8f, 0.2f, 1.f}));
        for (int i = 0; i < 20; ++i) {
            GameObject* g = GameObject::Create("Icon", canvasObj);
            RectTransform::GetOrAdd(g)->SetSizeDelta({80.f, 80.f});
            // Centres run from -900 to 810 in steps of 90, leaving 10 units between icons 80 wide.
            g->GetComponent<RectTransform>()->SetAnchoredPosition({-900.f + i * 90.f, -480.f});
            g->AddComponent<Image>(icon);
        }
        for (int i = 0; i < 5; ++i) {
            GameObject* g = GameObject::Create("Label", canvasObj);
            RectTransform::GetOrAdd(g)->SetSizeDelta({360.f, 60.f});
            g->GetComponent<RectTransform>()->SetAnchoredPosition({-760.f + i * 380.f, 490.f});
            auto* t = g->AddComponent<Text>();
            // The first label changes colour inside the string, so colour tags are part of the
            // measured text work.
            t->SetText(i == 0 ? "<color=#F8E71C>3<color=#FFFFFF>/5" : "Level 12 · 75%");
            t->fontSize = 40.f;
        }
    });
}

// Draws five untimed frames first, so one-time setup stays out of the median. The optional sync
// runs inside the timed call, for a device that may return before its drawing is finished; the
// software renderer passes null.
double MeasureDevice(RenderDevice& device, int runs, void (*sync)(RenderDevice&)) {
    for (int i = 0; i < 5; ++i) {
        RenderSystem::DrawFrame(device);
        if (sync) sync(device);
    }
    return bench::MedianMs(runs, [&] {
        RenderSystem::DrawFrame(device);
        if (sync) sync(device);
    });
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleLevel(LogLevel::Warning);
    Screen::SetSize(1920, 1080);
    BuildScene();
    const int runs = 60;

    auto device = SdlRenderDevice::CreateSoftware(1920, 1080);
    if (!device) return 1;
    const double frame = MeasureDevice(*device, runs, nullptr);

    // Both buffers are filled before timing, so the copy does not pay for the first touch of their
    // memory.
    std::vector<std::uint8_t> src(1920u * 1080u * 4u, 7), dst(src.size());
    const double copy = bench::MedianMs(runs * 4, [&] {
        std::memcpy(dst.data(), src.data(), src.size());
        // Tells the compiler that the copied bytes are used; otherwise it could drop the memcpy
        // and the baseline would measure nothing.
        asm volatile("" : : "r"(dst.data()) : "memory");
    });
    std::printf(
        "software frame (1920x1080, 2 cameras, 2x(1 background + 30 items), 20 images, 5 labels): "
        "median %.3f ms\n",
        frame);
    std::printf("baseline: copy of a 1920x1080x4 frame buffer: median %.3f ms\n", copy);
    std::printf("ratio: %.2fx (goal <= 8x)\n", frame / copy);
    // Has to come before the canvas and items are switched off, or the saved image would lack
    // them.
    if (argc > 1) device->ReadPixels()->SavePng(argv[1]);  // the measured frame, to look at

    // Where the time goes: the same frame without the UI, then also without the items.
    GameObject* canvas = GameObject::Find("Canvas");
    canvas->SetActive(false);
    const double noUi = MeasureDevice(*device, runs, nullptr);
    // The items are gathered first and switched off afterwards, so no object changes state during
    // the walk over the scene.
    std::vector<GameObject*> items;
    ForEachGameObject([&](GameObject& g) {
        if (g.name() == "Item") items.push_back(&g);
    });
    for (GameObject* g : items) g->SetActive(false);
    const double backgrounds = MeasureDevice(*device, runs, nullptr);
    // Puts the full scene back, so the accelerated renderer draws the same frame as the software
    // one.
    for (GameObject* g : items) g->SetActive(true);
    canvas->SetActive(true);
    // The parts are differences of medians and add up to the full frame: with 10 ms in full, 7
    // without UI and 4 without items, they are 4, 3 and 3. Noise can push a small part below zero.
    std::printf("  of which: backgrounds and clears %.3f ms, items %.3f ms, UI %.3f ms\n", backgrounds,
                noUi - backgrounds, frame - noUi);

    // The accelerated renderer, when a display and a driver are there.
    if (SDL_Init(SDL_INIT_VIDEO) == 0) {
        SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
        SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (r) {
            SdlRenderDevice gpu(r);
            const double t = MeasureDevice(gpu, runs, [](RenderDevice& d) {
                // Waits for the GPU by reading one pixel back.
                Uint32 px;
                SDL_Rect one{0, 0, 1, 1};
                // The cast holds because this callback is only passed along with an
                // SdlRenderDevice. The final 4 is the row size in bytes of the single pixel read.
                SDL_RenderReadPixels(static_cast<SdlRenderDevice&>(d).renderer(), &one,
                                     SDL_PIXELFORMAT_ARGB8888, &px, 4);
            });
            std::printf("accelerated frame (%s): median %.3f ms, ratio %.2fx\n", gpu.name(), t, t / copy);
        } else {
            std::printf("accelerated renderer: not available (%s)\n", SDL_GetError());
        }
        // The scene is shut down while the renderer still exists; gpu has already gone out of
        // scope, and the renderer goes before its window.
        SceneManager::Shutdown();
        if (r) SDL_DestroyRenderer(r);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    } else {
        std::printf("accelerated renderer: not available (no display: %s)\n", SDL_GetError());
    }
    GameLoop::ResetAll();
    return 0;
}
