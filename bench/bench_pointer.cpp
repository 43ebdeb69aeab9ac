// Pointer moves through the UI event system: a finger dragging over a play-screen-like canvas (two picture
// areas with scroll indicators, a row of 20 buttons, a second canvas with a status panel), one move sample
// at a time, against a plain loop that finds the topmost of the same rectangles. Also counts the
// allocations made per sample once the drag is under way, through HandleSample and through the whole
// per-frame path (input queue, Process).

#include <cstdio>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// Drives one engine scene and one hand-written list of rectangles with the same path of points, so
// that the cost of the event system can be set against bare hit testing. Build creates the
// canvases and fills g_Plain alongside them; the two must describe the same layout for the ratio
// to mean anything. main then times three loops in turn: touches through the input queue, samples
// given straight to HandleSample, and PlainTopmost. Both event loops start their drag before the
// clock runs, so they measure moves only.
constexpr int kSamples = 200'000;
constexpr float kW = 1920.f, kH = 1080.f;

// Takes the drag, as a picture's camera controller does.
class DragSink : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
public:
    Vector2 moved;
    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}
    void OnBeginDrag(engine::PointerEventData&) override {}
    // Adds up the deltas, which shows that the moves really reached the handler.
    void OnDrag(engine::PointerEventData& e) override { moved = moved + e.delta; }
    void OnEndDrag(engine::PointerEventData&) override {}
};

// Half-open: x0 and y0 belong to the rectangle, x1 and y1 do not, so the two picture areas meeting
// at x = 960 never both claim a point.
struct PlainRect {
    float x0, y0, x1, y1;
};

std::vector<PlainRect> g_Plain;  // every hit-testable rectangle in drawing order, in screen pixels

// `size` is added to the span between the anchors. With equal anchors it is the size itself; with
// stretched ones it is a difference, so a width of -56 in a 960-pixel area leaves 904.
engine::Image* Add(GameObject* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 size, Vector2 pos,
                   bool target) {
    GameObject* g = GameObject::Create("ui", parent);
    auto* rt = engine::RectTransform::GetOrAdd(g);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    auto* image = g->AddComponent<engine::Image>();
    image->raycastTarget = target;
    return image;
}

DragSink* Build() {
    DragSink* sink = nullptr;
    engine::SceneManager::BuildSceneImmediate("bench", [&](engine::Scene&) {
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        GameObject* canvas = GameObject::Create("Canvas");
        engine::RectTransform::GetOrAdd(canvas);
        canvas->AddComponent<engine::Canvas>()->sortingOrder = 10;
        canvas->AddComponent<engine::GraphicRaycaster>();
        for (int half = 0; half < 2; ++half) {
            const float left = 0.5f * static_cast<float>(half);
            engine::Image* area = Add(canvas, {left, 0.f}, {left + 0.5f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, true);
            if (half == 0) sink = area->gameObject()->AddComponent<DragSink>();
            // The same area in pixels: half 0 covers x from 0 to 960, half 1 from 960 to 1920. The
            // indicators added next are not raycast targets and so stay out of g_Plain.
            g_Plain.push_back({left * kW, 0.f, (left + 0.5f) * kW, kH});
            GameObject* a = area->gameObject();
            Add(a, {0.f, 0.f}, {1.f, 0.f}, {-56.f, 8.f}, {0.f, 14.f}, false);
            Add(a, {0.f, 0.f}, {0.f, 1.f}, {8.f, -120.f}, {14.f, 0.f}, false);
        }
        for (int i = 0; i < 20; ++i) {
            const float x = 60.f + 90.f * static_cast<float>(i);
            Add(canvas, {0.f, 1.f}, {0.f, 1.f}, {80.f, 80.f}, {x, -50.f}, true);
            // Mirrors the button just added, 80 pixels square around (x, kH - 50). The last one, i
            // = 19, has x = 1770 and covers 1730 to 1810 across and 990 to 1070 up.
            g_Plain.push_back({x - 40.f, kH - 90.f, x + 40.f, kH - 10.f});
        }
        GameObject* overlay = GameObject::Create("Overlay");
        engine::RectTransform::GetOrAdd(overlay);
        overlay->AddComponent<engine::Canvas>()->sortingOrder = 20;
        overlay->AddComponent<engine::GraphicRaycaster>();
        // Not a raycast target either: the second canvas brings its own raycaster but no rectangle
        // for g_Plain.
        Add(overlay, {0.5f, 1.f}, {0.5f, 1.f}, {460.f, 32.f}, {0.f, -16.f}, false);
    });
    // Lays the canvases out before the first sample arrives, so that this work stays out of the
    // timed loops.
    engine::Canvas::UpdateAllLayouts();
    return sink;
}

// The topmost of the plain rectangles under the point.
__attribute__((noinline)) int PlainTopmost(Vector2 p) {
    // Later entries are drawn on top, so the search runs backwards and the first hit is the
    // topmost. The index is tested before it is decremented, which lets the unsigned counter stop
    // cleanly at 0.
    for (std::size_t i = g_Plain.size(); i-- > 0;) {
        const PlainRect& r = g_Plain[i];
        if (p.x >= r.x0 && p.x < r.x1 && p.y >= r.y0 && p.y < r.y1) return static_cast<int>(i);
    }
    return -1;
}

// Sweeps rows of 200 points, 100 rows high, and repeats after 20,000: At(199) is (499, 400) and
// At(200) is (300, 401). Every point lies in the left picture area and below the buttons, so
// PlainTopmost goes through all 22 rectangles before it finds entry 0.
Vector2 At(int i) {
    return {300.f + static_cast<float>(i % 200), 400.f + static_cast<float>((i / 200) % 100)};
}

}  // namespace

int main() {
    engine::Log::SetConsoleEnabled(false);
    engine::Screen::SetSize(static_cast<int>(kW), static_cast<int>(kH));
    DragSink* sink = Build();
    engine::EventSystem* events = engine::EventSystem::current();
    using Kind = engine::PointerSample::Kind;

    // The whole path of a frame with one sample of a dragging finger: the input queue, then Process.
    engine::Input::OnTouch(7, engine::TouchPhase::Began, At(0));
    events->Process();
    engine::Input::OnTouch(7, engine::TouchPhase::Moved, {At(0).x + 50.f, At(0).y});  // the drag begins
    events->Process();
    long long allocationsFrame = 0;
    // 20,000 frames, exactly one full sweep of At.
    const int frames = kSamples / 10;
    // The median is in milliseconds for the whole loop; times 1e6 and divided by the frames it
    // becomes nanoseconds per frame, so 10 ms gives 500 ns.
    const double frame = bench::MedianMs(5,
                                         [&] {
                                             const long long before = bench::Allocations();
                                             for (int i = 0; i < frames; ++i) {
                                                 engine::Input::OnTouch(7, engine::TouchPhase::Moved, At(i));
                                                 events->Process();
                                             }
                                             // Overwritten on each of the repeats, so the figure
                                             // printed is the last one's, not a sum.
                                             allocationsFrame = bench::Allocations() - before;
                                         }) *
                         1e6 / frames;
    // Lifts touch 7 before the direct samples begin, which use pointer 3.
    engine::Input::OnTouch(7, engine::TouchPhase::Ended, At(0));
    events->Process();

    // Samples handed to the event system directly.
    events->HandleSample({Kind::Down, 3, 0, At(0)});
    events->HandleSample({Kind::Move, 3, 0, {At(0).x + 50.f, At(0).y}});
    long long allocationsDirect = 0;
    const double direct = bench::MedianMs(5,
                                          [&] {
                                              const long long before = bench::Allocations();
                                              for (int i = 0; i < kSamples; ++i)
                                                  events->HandleSample({Kind::Move, 3, 0, At(i)});
                                              allocationsDirect = bench::Allocations() - before;
                                          }) *
                          1e6 / kSamples;

    int found = 0;
    const double plain = bench::MedianMs(5,
                                         [&] {
                                             // Reset for each repeat, so it ends at kSamples.
                                             // Using the results also keeps the compiler from
                                             // dropping the loop.
                                             found = 0;
                                             for (int i = 0; i < kSamples; ++i)
                                                 found += PlainTopmost(At(i)) >= 0;
                                         }) *
                         1e6 / kSamples;

    std::printf(
        "bench_pointer: a drag over a play-screen canvas (%zu hit-testable rectangles), %d move samples\n",
        g_Plain.size(), kSamples);
    std::printf("  event system, HandleSample:           %.1f ns per sample, %.3f allocations per sample\n",
                direct, static_cast<double>(allocationsDirect) / kSamples);
    std::printf(
        "  event system, input queue + Process:  %.1f ns per frame of one sample, %.3f allocations per "
        "frame\n",
        frame, static_cast<double>(allocationsFrame) / frames);
    std::printf("  plain loop over the same rectangles:  %.1f ns per sample\n", plain);
    std::printf("  ratio HandleSample / plain loop: %.1f\n", direct / plain);
    engine::GameLoop::ResetAll();
    return sink->moved.x != 0.f && found > 0 ? 0 : 1;
}
