// Pointer events as a player produces them: taps, long presses, drags, two fingers, hovering, blocking.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Objects.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandlers.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Records every pointer event it receives as "kind id", with the delta for drags.
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    std::vector<std::string> log;
    Vector2 lastDelta;
    std::function<void(const std::string& kind)> then;  // runs after each event is logged

    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnPointerEnter(PointerEventData& e) override { Add("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Add("exit", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* kind, const PointerEventData& e) {
        log.push_back(std::string(kind) + " " + std::to_string(e.pointerId));
        lastDelta = e.delta;
        if (then) then(kind);
    }
};

using Seen = std::vector<std::string>;

}  // namespace

class Events : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Screen centre is (400, 300): "left" covers x 100..300, "right" x 500..700, both y 200..400.
        left = AddImage("left", {-200, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
        right = AddImage("right", {200, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
    }
    void MouseDown(Vector2 p) {
        Input::OnMouseButton(0, true, p);
        h.Step();
    }
    void MouseUp(Vector2 p) {
        Input::OnMouseButton(0, false, p);
        h.Step();
    }
    void MouseMove(Vector2 p) {
        Input::OnMouseMove(p);
        h.Step();
    }
    void Touch(std::int64_t finger, TouchPhase phase, Vector2 p) {
        Input::OnTouch(finger, phase, p);
        h.Step();
    }

    Recorder* left = nullptr;
    Recorder* right = nullptr;
};

TEST_F(Events, PressHeldLongWithoutMovingIsAClick) {
    MouseDown({200, 300});
    for (int i = 0; i < 300; ++i) h.Step();  // five seconds
    MouseMove({207, 305});                   // below the 10-pixel threshold
    MouseUp({207, 305});
    EXPECT_EQ(left->log, (Seen{"enter -1", "down -1", "up -1", "click -1"}));
    EXPECT_EQ(left->lastDelta, Vector2(0, 0));
    EXPECT_TRUE(right->log.empty());
}

TEST_F(Events, MovePastTheThresholdDragsAndNeverClicks) {
    MouseDown({200, 300});
    MouseMove({205, 300});
    EXPECT_EQ(left->log, (Seen{"enter -1", "down -1"}));
    MouseMove({212, 300});
    EXPECT_EQ(left->log, (Seen{"enter -1", "down -1", "begin -1", "drag -1"}));
    EXPECT_EQ(left->lastDelta, Vector2(7, 0)) << "delta since the previous event";
    MouseMove({220, 310});
    EXPECT_EQ(left->lastDelta, Vector2(8, 10));
    MouseMove({200, 300});  // back where it went down
    MouseUp({200, 300});
    EXPECT_EQ(left->log,
              (Seen{"enter -1", "down -1", "begin -1", "drag -1", "drag -1", "drag -1", "up -1", "end -1"}));

    // Dragging off the object and releasing elsewhere still ends the drag on it, with no click anywhere.
    left->log.clear();
    MouseDown({200, 300});
    MouseMove({600, 300});
    MouseUp({600, 300});
    EXPECT_EQ(left->log, (Seen{"down -1", "exit -1", "begin -1", "drag -1", "up -1", "end -1"}));
    EXPECT_EQ(right->log, (Seen{"enter -1"}));
}

TEST_F(Events, SecondTouchWhileTheFirstDrags) {
    Touch(11, TouchPhase::Began, {200, 300});
    Touch(11, TouchPhase::Moved, {230, 300});
    Touch(22, TouchPhase::Began, {600, 300});
    Touch(11, TouchPhase::Moved, {240, 300});
    Touch(22, TouchPhase::Ended, {601, 301});
    Touch(11, TouchPhase::Ended, {240, 300});
    EXPECT_EQ(left->log,
              (Seen{"enter 0", "down 0", "begin 0", "drag 0", "drag 0", "up 0", "end 0", "exit 0"}));
    EXPECT_EQ(right->log, (Seen{"enter 1", "down 1", "up 1", "click 1", "exit 1"}));

    // The freed id is reused; with multi-touch off a second finger is ignored.
    left->log.clear();
    Input::SetMultiTouchEnabled(false);
    Touch(33, TouchPhase::Began, {200, 300});
    Touch(44, TouchPhase::Began, {600, 300});
    Touch(44, TouchPhase::Ended, {600, 300});
    Touch(33, TouchPhase::Ended, {200, 300});
    EXPECT_EQ(left->log, (Seen{"enter 0", "down 0", "up 0", "click 0", "exit 0"}));
    EXPECT_EQ(right->log.size(), 5u);
}

TEST_F(Events, BlockingAndHitTestFlags) {
    raycaster->SetEnabled(false);
    MouseMove({200, 300});
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_TRUE(left->log.empty()) << "a disabled raycaster blocks every pointer event";
    raycaster->SetEnabled(true);

    // A canvas group that does not block raycasts hides its subtree from the pointer.
    GameObject* group = GameObject::Create("group", canvasObject);
    RectTransform::GetOrAdd(group);
    auto* cg = group->AddComponent<CanvasGroup>();
    Image* cover = AddImage("cover", {-200, 0}, {200, 200}, group);
    auto* coverRec = cover->gameObject()->AddComponent<Recorder>();
    cg->blocksRaycasts = false;
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_TRUE(coverRec->log.empty());
    EXPECT_EQ(left->log.back(), "click -1");

    // With the group blocking again, the cover is on top; with its hit-test flag off the event passes
    // through.
    cg->blocksRaycasts = true;
    left->log.clear();
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_EQ(coverRec->log.back(), "click -1");
    EXPECT_EQ(left->log, (Seen{"exit -1"}));
    cover->raycastTarget = false;
    left->log.clear();
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_EQ(left->log, (Seen{"enter -1", "down -1", "up -1", "click -1"}));
}

TEST_F(Events, ARoundImageTakesTapsOnItsDiscOnly) {
    // A round image over the left one: its middle and the rim inside the disc are its own, the corners of
    // its rectangle belong to what lies below.
    Image* round = AddImage("round", {-200, 0}, {200, 100});
    round->elliptic = true;
    auto* roundRec = round->gameObject()->AddComponent<Recorder>();
    const struct {
        Vector2 at;
        bool onRound;
    } taps[] = {{{200, 300}, true},  {{295, 300}, true}, {{200, 345}, true}, {{110, 260}, false},
                {{290, 345}, false}, {{170, 340}, true}, {{112, 299}, true}};
    for (const auto& t : taps) {
        roundRec->log.clear();
        left->log.clear();
        MouseMove(t.at);
        MouseDown(t.at);
        MouseUp(t.at);
        SCOPED_TRACE(testing::Message() << t.at.x << "," << t.at.y);
        EXPECT_EQ(!roundRec->log.empty() && roundRec->log.back() == "click -1", t.onRound);
        EXPECT_EQ(!left->log.empty() && left->log.back() == "click -1", !t.onRound);
    }
}

TEST_F(Events, EnterAndExitFollowTheMouseAndEventsBubbleToHandlers) {
    MouseMove({50, 50});
    MouseMove({200, 300});
    MouseMove({600, 300});
    MouseMove({750, 300});
    EXPECT_EQ(left->log, (Seen{"enter -1", "exit -1"}));
    EXPECT_EQ(right->log, (Seen{"enter -1", "exit -1"}));

    // A graphic without handlers passes its events to the nearest parent that has them.
    AddImage("icon", {0, 0}, {20, 20}, left->gameObject());
    left->log.clear();
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_EQ(left->log, (Seen{"enter -1", "down -1", "up -1", "click -1"}));
}

TEST_F(Events, ButtonClicksUnlessNotInteractable) {
    int clicks = 0;
    auto* button = left->gameObject()->AddComponent<Button>();
    button->onClick.Add([&] { ++clicks; });
    auto tap = [&] {
        MouseDown({200, 300});
        MouseUp({200, 300});
    };
    tap();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    canvasObject->AddComponent<CanvasGroup>()->interactable = false;
    tap();
    EXPECT_EQ(clicks, 1);
}

// A handler that switches the event system off while its event is dispatched (directly, or by
// deactivating the canvas object that carries it): the event under way completes, the pointer is then
// cancelled (handlers on a deactivated object hear nothing more), and input while off goes nowhere,
// not even once the system is on again.
TEST_F(Events, AHandlerThatSwitchesTheSystemOffEndsItsPointerCleanly) {
    struct Case {
        const char* name;
        const char* when;
        bool drag;
        bool deactivateCanvas;
        Seen expected;
    };
    const Case cases[] = {
        {"system off on up", "up", false, false, {"enter 0", "down 0", "up 0", "click 0", "exit 0"}},
        {"system off while dragging",
         "drag",
         true,
         false,
         {"enter 0", "down 0", "begin 0", "drag 0", "up 0", "end 0", "exit 0"}},
        {"system off on down", "down", false, false, {"enter 0", "down 0", "up 0", "exit 0"}},
        {"canvas object off on down", "down", false, true, {"enter 0", "down 0"}},
    };
    for (const Case& c : cases) {
        left->log.clear();
        left->then = [&](const std::string& kind) {
            if (kind != c.when) return;
            if (c.deactivateCanvas)
                canvasObject->SetActive(false);
            else
                events->SetEnabled(false);
        };
        const Vector2 end = c.drag ? Vector2{230, 300} : Vector2{200, 300};
        Touch(1, TouchPhase::Began, {200, 300});
        Touch(1, TouchPhase::Moved, end);
        Touch(1, TouchPhase::Ended, end);
        EXPECT_EQ(left->log, c.expected) << c.name;
        EXPECT_EQ(events->TrackedPointerCount(), 0u) << c.name;

        left->then = nullptr;
        left->log.clear();
        Touch(1, TouchPhase::Began, {200, 300});
        Touch(1, TouchPhase::Ended, {200, 300});
        canvasObject->SetActive(true);
        events->SetEnabled(true);
        h.Step();
        EXPECT_TRUE(left->log.empty()) << c.name << ": input while off goes nowhere";
        Touch(1, TouchPhase::Began, {200, 300});
        Touch(1, TouchPhase::Ended, {200, 300});
        EXPECT_EQ(left->log, (Seen{"enter 0", "down 0", "up 0", "click 0", "exit 0"})) << c.name;
    }
}

// A handler that destroys its own object: the object goes at the end of the frame, its pointer is
// released without further events to it, and the next press reaches what lies below.
TEST_F(Events, AHandlerThatDestroysItsOwnObjectLeavesThePointerSafe) {
    Recorder* below = AddImage("below", {-200, 0}, {200, 200})->gameObject()->AddComponent<Recorder>();
    // "below" is drawn after "left", so it is on top; make it the one that goes.
    below->then = [&](const std::string& kind) {
        if (kind == "down") Destroy(below->gameObject());
    };
    MouseDown({200, 300});
    MouseMove({240, 300});
    MouseUp({240, 300});
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_EQ(left->log, (Seen{"enter -1", "down -1", "up -1", "click -1"}));
    EXPECT_EQ(events->TrackedPointerCount(), 1u) << "only the mouse is kept";
}

// A handler that opens a dialog over the screen (a canvas on top with a full-screen panel) and blocks
// the screen's own raycaster: the next tap goes to the dialog; closed, the screen takes taps again.
TEST_F(Events, AHandlerThatOpensADialogSendsTheNextTapToIt) {
    Recorder* panel = nullptr;
    GameObject* dialog = nullptr;
    right->then = [&](const std::string& kind) {
        if (kind != "click") return;
        dialog = GameObject::Create("Dialog");
        RectTransform::GetOrAdd(dialog);
        dialog->AddComponent<Canvas>()->sortingOrder = 5;
        dialog->AddComponent<GraphicRaycaster>();
        GameObject* back = GameObject::Create("Panel", dialog);
        RectTransform::GetOrAdd(back)->SetSizeDelta({800, 600});
        back->AddComponent<Image>();
        panel = back->AddComponent<Recorder>();
        raycaster->SetEnabled(false);
    };
    MouseDown({600, 300});
    MouseUp({600, 300});
    ASSERT_NE(panel, nullptr);
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_EQ(panel->log, (Seen{"enter -1", "down -1", "up -1", "click -1"}));
    EXPECT_TRUE(left->log.empty());

    Destroy(dialog);
    raycaster->SetEnabled(true);
    h.Step();
    MouseDown({200, 300});
    MouseUp({200, 300});
    EXPECT_EQ(left->log, (Seen{"enter -1", "down -1", "up -1", "click -1"}));
}
