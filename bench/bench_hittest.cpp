// Tap resolution on a picture: 1,000,000 taps on 40 tappable groups with pixel masks, resolved by the
// picture (topmost group first), against a bare loop over plain rectangles doing the same rectangle
// tests and bit read. Also counts allocations made while resolving.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/level/BitArrayN.h"
#include "game/level/HogGroup.h"
#include "game/level/HogWorld.h"

namespace {

constexpr int kGroups = 40;
constexpr int kTaps = 1'000'000;
constexpr float kWidth = 2048.f, kHeight = 1024.f;

// The baseline's view of one group: its rectangle and mask in plain arrays.
struct PlainGroup {
    float x, y, w, h;
    std::int32_t width, rows;
    // Points into the buffers held by Picture::words and does not own them.
    const std::int32_t* words;
};

// The pointers in plain refer to the inner buffers of words. Moving a Picture keeps those buffers
// in place, but a copy's plain would still point into the original.
struct Picture {
    game::HogWorld* world = nullptr;
    std::vector<PlainGroup> plain;
    std::vector<std::vector<std::int32_t>> words;
};

// Builds the tappable groups and, from the same rectangles and masks, the plain arrays for the
// bare loop. The fixed seed gives the same layout on each run, and rectangles may overlap.
Picture Build() {
    Picture pic;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> size(50.f, 220.f);
    // About 60% of the mask bits are set, so a tap can pass through a clear bit of an upper group
    // and reach one below it.
    std::bernoulli_distribution bit(0.6);
    engine::SceneManager::BuildSceneImmediate("bench", [&](engine::Scene&) {
        auto* cameraGO = engine::GameObject::Create("Camera");
        auto* camera = cameraGO->AddComponent<engine::Camera>();
        camera->orthographicSize = kHeight * 0.5f;
        auto* root = engine::GameObject::Create("World");
        pic.world = root->AddComponent<game::HogWorld>();
        pic.world->CameraWorld = camera;
        for (int i = 0; i < kGroups; ++i) {
            const float w = std::floor(size(rng)), h = std::floor(size(rng));
            // Taking w off the upper bound keeps the rectangle inside the picture: a group 100
            // wide starts between -1024 and 924.
            std::uniform_real_distribution<float> px(-kWidth * 0.5f, kWidth * 0.5f - w);
            std::uniform_real_distribution<float> py(-kHeight * 0.5f, kHeight * 0.5f - h);
            const engine::Rect rect(std::floor(px(rng)), std::floor(py(rng)), w, h);
            // Sizes are already whole numbers, so the mask has exactly one bit per unit square of
            // the rectangle.
            const int cols = static_cast<int>(w), rows = static_cast<int>(h);
            game::BitArrayN mask(cols * rows);
            for (int b = 0; b < cols * rows; ++b) mask.Set(b, bit(rng));
            auto* go = engine::GameObject::Create("item" + std::to_string(i), root);
            auto* group = go->AddComponent<game::HogGroup>();
            group->Init(game::PhotoshopHog::GroupType::Item, 1, 0, go->name());
            group->AddLayer(game::PhotoshopHog::LayerType::Image, engine::GameObject::Create("image", go),
                            go->name());
            group->SetHitData(game::PhotoshopHog::CollisionType::Pixel, mask, cols, rect);
            pic.world->Groups.push_back(group);
            // Stored in the same order as Groups, because the loop below pairs the two by index.
            pic.words.push_back(mask.Data());
        }
    });
    for (int i = 0; i < kGroups; ++i) {
        auto& ref = pic.world->Groups[static_cast<std::size_t>(i)];
        ref->SetEnableCollision(true);
        const engine::Rect& r = ref->WorldRect();
        // The row count comes from the mask length: 6000 bits at width 100 make 60 rows.
        pic.plain.push_back({r.x, r.y, r.width, r.height, ref->HitDataWidth(),
                             ref->HitData().Length() / ref->HitDataWidth(),
                             pic.words[static_cast<std::size_t>(i)].data()});
    }
    return pic;
}

// The same scan as the picture's: last group first, rectangle test, then the bit under the point.
__attribute__((noinline)) int BareResolve(const std::vector<PlainGroup>& groups, engine::Vector2 p) {
    for (int i = static_cast<int>(groups.size()) - 1; i >= 0; --i) {
        const PlainGroup& g = groups[static_cast<std::size_t>(i)];
        // Plain & evaluates all four comparisons and leaves a single branch. The left and lower
        // bounds are inclusive and the upper ones exclusive, so the column and row below stay
        // within the mask.
        const bool inside = (p.x >= g.x) & (p.x < g.x + g.w) & (p.y >= g.y) & (p.y < g.y + g.h);
        if (!inside) continue;
        const int c = static_cast<int>(p.x - g.x), r = static_cast<int>(p.y - g.y);
        const int index = c + g.width * r;
        // With width 100, column 5 of row 2 is bit 205: word 6 (205 >> 5), bit 13 (205 & 31). A
        // clear bit lets the scan go on to the next group down.
        if ((static_cast<std::uint32_t>(g.words[index >> 5]) >> (index & 31)) & 1u) return i;
    }
    return -1;
}

// Each run's best of 7 rounds, the runs taking turns round by round, so a busy machine slows them alike.
template <class... F>
std::array<double, sizeof...(F)> BestNsPerTap(F&&... runs) {
    std::array<double, sizeof...(F)> best;
    best.fill(1e30);
    for (int round = 0; round < 7; ++round) {
        // Starts again at 0 in each round, so the nth run keeps slot n of the result; the comma
        // fold calls the runs in argument order.
        std::size_t i = 0;
        auto time = [&](auto& run) {
            const auto t0 = std::chrono::steady_clock::now();
            run();
            const auto t1 = std::chrono::steady_clock::now();
            // Dividing by kTaps assumes that a run resolves exactly kTaps taps, as the three in
            // main do.
            best[i] = std::min(best[i], std::chrono::duration<double, std::nano>(t1 - t0).count() / kTaps);
            ++i;
        };
        (time(runs), ...);
    }
    return best;
}

}  // namespace

int main() {
    engine::Log::SetConsoleEnabled(false);
    // One pixel per world unit: the camera shows 1024 units of height on 1024 pixels.
    engine::Screen::SetSize(2048, 1024);
    Picture pic = Build();

    std::mt19937 rng(11);
    std::uniform_real_distribution<float> tx(-kWidth * 0.5f, kWidth * 0.5f),
        ty(-kHeight * 0.5f, kHeight * 0.5f);
    std::vector<engine::Vector2> taps(kTaps);
    for (auto& t : taps) t = {tx(rng), ty(rng)};
    // The same taps in screen coordinates, moved by half the picture size: world (-1024, -512)
    // becomes (0, 0) and the centre becomes (1024, 512).
    std::vector<engine::Vector2> screenTaps(kTaps);
    for (std::size_t i = 0; i < taps.size(); ++i)
        screenTaps[i] = {taps[i].x + kWidth * 0.5f, taps[i].y + kHeight * 0.5f};

    long long hitsPicture = 0, hitsBare = 0, hitsScreen = 0;
    // Each run resets its own counter, so after many rounds it still holds the hits of a single
    // pass. Using the result also keeps the compiler from dropping the lookups.
    auto pictureRun = [&] {
        hitsPicture = 0;
        for (const auto& t : taps) hitsPicture += pic.world->GetHogGroupAtWorld(t) != nullptr;
    };
    auto screenRun = [&] {
        hitsScreen = 0;
        for (const auto& t : screenTaps) hitsScreen += pic.world->GetHogGroup(t) != nullptr;
    };
    auto bareRun = [&] {
        hitsBare = 0;
        for (const auto& t : taps) hitsBare += BareResolve(pic.plain, t) >= 0;
    };
    // Covers one pass of each picture run, two million taps in all. The tap arrays already exist
    // and the bare loop is left out, so the count belongs to the picture's own lookups.
    const long long allocationsBefore = bench::Allocations();
    pictureRun();
    screenRun();
    const long long allocations = bench::Allocations() - allocationsBefore;
    // The names must follow the order of the arguments.
    const auto [picture, screen, bare] = BestNsPerTap(pictureRun, screenRun, bareRun);

    std::printf("bench_hittest: %d taps on %d tappable groups with masks (%lld hits)\n", kTaps, kGroups,
                hitsPicture);
    std::printf("  picture, world point (HogWorld::GetHogGroupAtWorld): %.2f ns per tap\n", picture);
    std::printf("  picture, screen point through the camera (GetHogGroup): %.2f ns per tap\n", screen);
    std::printf("  bare loop, same rectangle tests and bit read:          %.2f ns per tap\n", bare);
    std::printf("  ratio picture / bare: %.2f (goal <= 1.2)\n", picture / bare);
    std::printf("  allocations while resolving: %lld\n", allocations);
    // Equal totals show that the runs found the same number of hits, not that each tap chose the
    // same group. The exit code depends only on the picture and bare totals.
    if (hitsPicture != hitsBare || hitsScreen != hitsPicture)
        std::printf("  MISMATCH: picture %lld, screen %lld, bare %lld hits\n", hitsPicture, hitsScreen,
                    hitsBare);
    engine::GameLoop::ResetAll();
    return hitsPicture == hitsBare ? 0 : 1;
}
