// bench_levelload [level id] [runs]: loads a baked level the way the game does (scene file, atlas pixels
// from the baked texture, sprites, masks, both pictures' objects) and, in the same run, decodes the same
// atlas from its PNG with plain libpng. Prints both medians and their ratio (goal: at most 1.0).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchTiming.h"
#include "bench/PlainPng.h"
#include "engine/core/Log.h"
#include "engine/render/BakedTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/AssetFolder.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationSceneFile.h"
#include "game/level/LocationSceneLoader.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Picks one baked level, then repeats the same cycle `runs` times: parse the scene file, fill a
// texture from the baked pixels, build the scene from both, decode the PNG alone, and build the
// scene once more through the loader's own PNG path. Steady-clock timestamps between the steps
// become millisecond samples, one list per stage, and the medians are printed after the last run.
// One pixel buffer is carried from run to run. A step that reports failure ends the program with
// code 1 before any figures are printed.
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const std::string levels = engine::AssetFolder::Path() + "/levels";
    std::string id = argc > 1 ? argv[1] : "";
    // Text that is not a number reads as 0 and is raised to 1, so the medians below have at least
    // one sample.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    if (id.empty()) {
        std::vector<std::string> ids;
        if (fs::is_directory(levels))
            for (const auto& e : fs::directory_iterator(levels))
                if (fs::exists(e.path() / (e.path().filename().string() + ".level.json")))
                    ids.push_back(e.path().filename().string());
        // Directory iteration has no specified order; sorting makes the fallback `ids.front()` the
        // same level for the same set of folders.
        std::sort(ids.begin(), ids.end());
        if (ids.empty()) {
            std::printf("bench_levelload: no baked levels in %s\n", levels.c_str());
            return 0;
        }
        id = std::find(ids.begin(), ids.end(), "park") != ids.end() ? "park" : ids.front();
    }
    const std::string dir = levels + "/" + id;
    const std::string scenePath = dir + "/" + id + ".level.json";
    const std::string common = levels + "/common";

    std::vector<double> loadMs, fileMs, pixelsMs, objectsMs, pngMs, pngPathMs;
    std::vector<std::uint8_t> spare;  // pixel buffer handed from one load to the next
    std::size_t groups = 0;
    for (int run = 0; run < runs; ++run) {
        // Stays ahead of t0 so that clearing up after the previous run is not counted as loading.
        engine::GameLoop::ResetAll();
        const auto t0 = Clock::now();
        std::string error;
        auto file = game::LocationSceneFile::Read(scenePath, id, error);
        if (!file) {
            std::fprintf(stderr, "bench_levelload: %s\n", error.c_str());
            return 1;
        }
        const auto t1 = Clock::now();
        int w = 0, h = 0;
        if (!engine::BakedTexture::Read(dir + "/" + id + ".tex", w, h, spare, error)) {
            std::fprintf(stderr, "bench_levelload: %s\n", error.c_str());
            return 1;
        }
        auto atlas = std::make_shared<engine::Texture>(w, h);
        // Swapping hands the pixels over without copying them. Until the end of the run `spare`
        // holds the buffer the new texture came with.
        atlas->mutablePixels().swap(spare);
        atlas->Apply();
        const auto t2 = Clock::now();
        bool ok = false;
        game::LocationSceneLoader::Result result;
        engine::SceneManager::BuildSceneImmediate(id, [&](engine::Scene& s) {
            ok = game::LocationSceneLoader::Build(s, *file, atlas, common, &result, &error);
        });
        // The stages share their timestamps, so within one run they add up to the whole: 2 + 5 + 3
        // ms gives a load of 10 ms. The printed medians are taken list by list and need not add
        // up.
        const auto t3 = Clock::now();
        if (!ok || !result.World || !result.World2) {
            std::fprintf(stderr, "bench_levelload: %s\n", error.c_str());
            return 1;
        }
        groups = result.World->Groups.size();
        fileMs.push_back(Ms(t0, t1));
        pixelsMs.push_back(Ms(t1, t2));
        objectsMs.push_back(Ms(t2, t3));
        loadMs.push_back(Ms(t0, t3));

        // Declared inside the loop, so each decode starts from an empty vector, unlike the baked
        // read, which is given `spare`.
        std::vector<std::uint8_t> decoded;
        const auto p0 = Clock::now();
        if (!bench::DecodeWithLibpng(dir + "/" + file->AtlasImage, decoded)) {
            std::fprintf(stderr, "bench_levelload: %s: libpng cannot read it\n", file->AtlasImage.c_str());
            return 1;
        }
        pngMs.push_back(Ms(p0, Clock::now()));

        // For comparison: the loader reading the atlas from its PNG.
        engine::GameLoop::ResetAll();
        const auto g0 = Clock::now();
        // This overload gets the folder above `levels` and the id instead of a parsed file and a
        // ready texture, so finding and reading both falls inside the measured time.
        engine::SceneManager::BuildSceneImmediate(id, [&](engine::Scene& s) {
            ok = game::LocationSceneLoader::Build(s, fs::path(levels).parent_path().string(), id, nullptr,
                                                  &error);
        });
        pngPathMs.push_back(Ms(g0, Clock::now()));
        if (!ok) {
            std::fprintf(stderr, "bench_levelload: %s\n", error.c_str());
            return 1;
        }
        // The cast makes the whole product std::size_t: a 2048x2048 atlas needs 16,777,216 bytes.
        // Only the sizes are compared, not the pixels.
        if (decoded.size() != static_cast<std::size_t>(w) * h * 4) {
            std::fprintf(stderr, "bench_levelload: the PNG and the baked texture differ in size\n");
            return 1;
        }
        // Has to come before the reset, while `atlas` still gives access to the pixels.
        spare.swap(atlas->mutablePixels());  // reuse the buffer once the scene is gone
        atlas.reset();
    }
    engine::GameLoop::ResetAll();
    const double load = bench::Median(loadMs), png = bench::Median(pngMs);
    std::printf("bench_levelload: level %s, %zu groups per picture, %d runs\n", id.c_str(), groups, runs);
    std::printf(
        "  level load (scene file %.1f ms + atlas pixels %.1f ms + sprites, masks, both pictures %.1f ms): "
        "median %.1f ms\n",
        bench::Median(fileMs), bench::Median(pixelsMs), bench::Median(objectsMs), load);
    std::printf("  baseline, libpng decode of the same atlas PNG: median %.1f ms\n", png);
    std::printf("  for comparison, the same load with the atlas from its PNG: median %.1f ms\n",
                bench::Median(pngPathMs));
    // Below 1 the baked load is the faster one: 12 ms against 16 ms prints 0.75. The goal is only
    // printed and does not affect the exit code.
    std::printf("  ratio load / libpng: %.2f (goal <= 1.0)\n", load / png);
    return 0;
}
