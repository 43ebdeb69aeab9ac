// The overview map of the play screen: it shows the whole first picture with a frame around the part in
// view, a tap or drag on it moves both pictures there (and reaches no picture), and the comfort setting
// hides it; the setting lives under its own store key and a damaged value gives the defaults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/WorldController.h"
#include "game/common/ComfortSettings.h"
#include "game/level/FoundManager.h"
#include "game/localization/Localization.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/OverviewMap.h"
#include "game/ui/ComfortDialog.h"
#include "game/ui/DialogLayer.h"
#include "tests/game/camera/PreviewFixture.h"

namespace play_test {

using camera_test::PreviewFixture;
using engine::Rect;
using engine::Vector2;

// Opens a play screen, sends touches to the overview map, changes the comfort settings and checks
// the cameras, screen rectangles and marks that follow. The settings are shared state, held in
// memory and in the default key-value store, so the fixture clears both before and after its
// tests. Map positions are worked out from the element's corners on screen, so a touch lands right
// wherever the map sits. Two tests need no play screen and check plain functions by table: the
// reading of stored settings and the scale of the dialog layer.
class OverviewMapTest : public PreviewFixture {
protected:
    // The flags are set here because each test body calls Open() later. Deleting the key alone
    // would leave values from an earlier test in memory; Reload() then finds nothing stored and
    // goes back to the defaults.
    OverviewMapTest() {
        withScreen = true;
        completedLevels = 5;  // past the first levels' tutorials
        engine::KeyValueStore::Default().DeleteKey(game::ComfortSettings::StoreKey);
        game::ComfortSettings::Reload();
    }
    // Runs even when an ASSERT ends a test early, so a setting left changed, in memory or saved,
    // does not reach the next test.
    ~OverviewMapTest() override {
        engine::KeyValueStore::Default().DeleteKey(game::ComfortSettings::StoreKey);
        game::ComfortSettings::Reload();
    }
    // The argument true includes inactive objects. The tests look the map up again after the
    // setting has hidden it, and without it the search would miss the map then.
    game::OverviewMap* Map() const { return engine::FindObjectOfType<game::OverviewMap>(true); }
    // Corners 0 and 2 are opposite ones, bottom-left and top-right, so their difference is the
    // width and height in screen pixels. This holds for an element that is not rotated.
    static Rect ScreenRect(const engine::RectTransform* rt) {
        engine::Vector3 c[4];
        rt->GetWorldCorners(c);
        return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
    }
    Rect MapRect() const { return ScreenRect(Map()->GetComponent<engine::RectTransform>()); }
    // A point of the map, as a fraction of it from its bottom-left corner, on screen.
    Vector2 OnMap(float fx, float fy) const {
        // The rectangle is measured at each call, since left-handed play moves the map. With a
        // left edge at 1000 and a width of 200, fx = 0.75 gives x = 1150.
        const Rect r = MapRect();
        return {r.x + fx * r.width, r.y + fy * r.height};
    }
    // Press and release at one point with no Move between, so it cannot be taken for a drag.
    void Tap(Vector2 at) {
        Down(0, at);
        Up(0, at);
    }
};

// The steps build on each other: the tap leaves the picture right of centre, the drag has to bring
// it left of centre, and the paused tap is compared with where the drag ended.
TEST_F(OverviewMapTest, ItShowsTheWholePictureWithTheViewFramedAndATapMovesBothPictures) {
    Open();
    game::OverviewMap* map = Map();
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->gameObject()->activeInHierarchy()) << "shown once play has started";
    engine::Camera* camera = map->MapCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->isActiveAndEnabled());
    EXPECT_EQ(camera->cullingMask, cam1->cullingMask) << "it shows the first picture";
    const Vector2 picture = map->PictureSize();
    // orthographicSize is half the visible height, so twice it is the height and that times the
    // aspect is the width. Both must be at least the picture's, with a small allowance for
    // rounding.
    EXPECT_GE(camera->orthographicSize * 2.f, picture.y - 1e-3f);
    EXPECT_GE(camera->orthographicSize * 2.f * camera->aspect(), picture.x - 1e-3f) << "the whole width fits";
    const Rect r = MapRect();
    // A camera's rect is a fraction of the screen; times the 1280 pixel width it can be compared
    // with the element's pixels, to within half a pixel.
    EXPECT_NEAR(camera->rect.x * 1280.f, r.x, 0.5f) << "its camera draws inside the map's rectangle";
    EXPECT_NEAR(camera->rect.width * 1280.f, r.width, 0.5f);

    // A tap on the map's right quarter: both pictures look there, and no picture took the tap.
    const int misses = Misses();
    Tap(OnMap(0.75f, 0.5f));
    // The point tapped, in the picture's own coordinates, where x = 0 is the middle. The camera
    // may stop short of it at the edge of its bounds, so any position above 0 and up to this one
    // is accepted.
    const float wanted = game::OverviewMap::MapToPicture({0.75f, 0.5f}, picture).x;
    const float placed = cam1->transform().localPosition().x;
    EXPECT_GT(placed, 0.f);
    EXPECT_LE(placed, wanted + 1e-3f) << "moved toward the point, within the bounds";
    EXPECT_FLOAT_EQ(cam2->transform().localPosition().x, placed) << "the other picture follows";
    EXPECT_EQ(Misses(), misses);

    // A drag to the left edge follows the finger.
    Down(0, OnMap(0.6f, 0.5f));
    // Two moves, the last onto the map's very edge. The camera starts at a positive x after the
    // tap, so a negative x at the end shows that the drag carried it across the middle.
    Move(0, OnMap(0.3f, 0.5f));
    Move(0, OnMap(0.f, 0.5f));
    Up(0, OnMap(0.f, 0.5f));
    EXPECT_LT(cam1->transform().localPosition().x, 0.f);

    // While paused the map only shows.
    const float before = cam1->transform().localPosition().x;
    // The tap aims at the right edge while the camera stands on the left, so any reaction during
    // the pause would show as a changed position.
    screen->OnPause();
    Idle(2);
    Tap(OnMap(1.f, 0.5f));
    EXPECT_FLOAT_EQ(cam1->transform().localPosition().x, before);
}

TEST_F(OverviewMapTest, TheSettingHidesItAndLivesUnderItsOwnKey) {
    Open();
    // Changing the field and then saving is the order to keep: the checks follow with no frame
    // between, so the map must have reacted by the time Save() returns.
    game::ComfortSettings::Current().overviewMap = false;
    game::ComfortSettings::Save();
    EXPECT_FALSE(Map()->gameObject()->activeSelf());
    EXPECT_FALSE(Map()->MapCamera()->isActiveAndEnabled()) << "its camera stops drawing";
    // The whole stored text is compared, which pins the names, their alphabetical order and the
    // presence of unchanged settings. A new setting means a new entry here.
    EXPECT_EQ(
        engine::KeyValueStore::Default().GetString(game::ComfortSettings::StoreKey),
        R"({"colourBlindMarks":false,"largerText":false,"leftHanded":false,"overviewMap":false,"reducedMotion":false,"tapTolerance":"off"})");
    // Reading the store again replaces the values in memory, so false can only come from what was
    // saved.
    game::ComfortSettings::Reload();
    EXPECT_FALSE(game::ComfortSettings::Current().overviewMap) << "kept across a restart";

    game::ComfortSettings::Current().overviewMap = true;
    game::ComfortSettings::Save();
    EXPECT_TRUE(Map()->gameObject()->activeSelf());
    EXPECT_TRUE(Map()->MapCamera()->isActiveAndEnabled());
}

// Unknown fields are accepted and absent ones keep their defaults, but a wrong type, an unknown
// tolerance name, a text cut short or anything other than an object is refused.
TEST(ComfortSettingsTest, AnUnreadableStoredValueGivesTheDefaults) {
    const struct {
        const char* stored;
        bool readable;
        bool overviewMap;
    } cases[] = {
        {R"({"overviewMap":false,"tapTolerance":"large"})", true, false},
        {R"({"overviewMap":true,"later":1})", true, true},
        {R"({})", true, true},
        {R"({"overviewMap":"no"})", false, true},
        {R"([false])", false, true},
        {R"({"overviewMap":)", false, true},
        {R"({"tapTolerance":"huge"})", false, true},
        {R"({"tapTolerance":2})", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh object each time, so it starts from the defaults; after a refused text
        // overviewMap must still be true.
        game::ComfortSettings read;
        std::string error;
        EXPECT_EQ(game::ComfortSettings::FromJson(c.stored, read, error), c.readable);
        EXPECT_EQ(read.overviewMap, c.overviewMap);
        // The error text is filled exactly when reading fails.
        EXPECT_EQ(error.empty(), c.readable);
    }
}

}  // namespace play_test

namespace play_test {

TEST_F(OverviewMapTest, LeftHandedPlayMirrorsTheCornersAndBackAgain) {
    Open();
    // Looks the element up and measures it at each call, so the same name gives the old place
    // before the switch and the new one after it.
    auto centreX = [&](const char* name) {
        engine::GameObject* g =
            engine::FindObjectOfType<game::GameDifferencesDialog>()->gameObject()->FindChild(
                std::string("Hud/") + name);
        EXPECT_NE(g, nullptr) << name;
        const Rect r = ScreenRect(g->GetComponent<engine::RectTransform>());
        return r.x + r.width * 0.5f;
    };
    const float pause = centreX("PauseButton"), shop = centreX("ShopButton"), map = centreX("OverviewMap");
    // The starting sides are made sure of first; the mirrored positions below would prove little
    // for elements near the middle.
    ASSERT_LT(pause, 640.f);
    ASSERT_GT(map, 640.f);
    game::ComfortSettings::Current().leftHanded = true;
    game::ComfortSettings::Save();
    EXPECT_NEAR(centreX("PauseButton"), shop, 0.5f) << "pause takes the shop's corner";
    EXPECT_NEAR(centreX("ShopButton"), pause, 0.5f);
    // Mirroring keeps the distance to the screen's edge: a centre at 1180 goes to 1280 - 1180 =
    // 100.
    EXPECT_NEAR(centreX("OverviewMap"), 1280.f - map, 0.5f);
    // The elements are measured straight after Save(), the camera only after a frame. Its right
    // edge below 0.5 puts the map's whole picture in the left half.
    Idle(1);
    EXPECT_LT(Map()->MapCamera()->rect.xMax(), 0.5f) << "the map's picture moves with it";
    game::ComfortSettings::Current().leftHanded = false;
    game::ComfortSettings::Save();
    EXPECT_NEAR(centreX("PauseButton"), pause, 0.5f);
}

}  // namespace play_test

namespace play_test {

TEST_F(OverviewMapTest, ColourBlindSafeMarksCarryACheck) {
    Open();
    auto marks = [] { return engine::FindObjectsOfType<game::FoundManager>(); };
    // A mark with no Check child and one whose Check is switched off both count as plain.
    auto checked = [](game::FoundManager* m) {
        engine::GameObject* check = m->gameObject()->FindChild("Check");
        return check && check->activeSelf();
    };
    Tap(Screen1(-80, -30));  // the apple
    ASSERT_FALSE(marks().empty());
    for (game::FoundManager* m : marks()) EXPECT_FALSE(checked(m)) << "colour alone by default";

    // Changed in memory only, without Save(): the marks made by the next tap have to read the
    // current value.
    game::ComfortSettings::Current().colourBlindMarks = true;
    const std::size_t before = marks().size();
    Tap(Screen2(20, 40));  // the bell
    const auto after = marks();
    ASSERT_GT(after.size(), before);
    int withCheck = 0;
    for (game::FoundManager* m : after) withCheck += checked(m) ? 1 : 0;
    // The count runs over old and new marks together, so it matches only if the earlier ones
    // stayed plain. With 2 marks before and 4 after, exactly 2 may carry a check.
    EXPECT_EQ(withCheck, static_cast<int>(after.size() - before)) << "the new marks carry the check";
    game::ComfortSettings::Current().colourBlindMarks = false;
}

}  // namespace play_test

namespace play_test {

// The expected scales are width / 1400 capped at 1, and width / 1170 capped at 1.2 for larger
// text; the height plays no part. A width of 1280 gives about 0.914 and 1.094, a width of 1080
// about 0.771 and 0.923.
TEST(LargerTextTest, TheDialogLayerGrowsAFifthWhereTheWidthAllows) {
    const struct {
        engine::Vector2 canvas;
        float normal, larger;
    } cases[] = {
        {{1920.f, 1080.f}, 1.f, 1.2f},                         // 16:9: a fifth larger
        {{2340.f, 1080.f}, 1.f, 1.2f},                         // a phone on its side
        {{1280.f, 1024.f}, 1280.f / 1400.f, 1280.f / 1170.f},  // 5:4: the width sets both
        {{1080.f, 1920.f}, 1080.f / 1400.f, 1080.f / 1170.f},  // upright
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.canvas.x << "x" << c.canvas.y);
        EXPECT_FLOAT_EQ(game::DialogLayer::ScaleFor(c.canvas, false), c.normal);
        EXPECT_FLOAT_EQ(game::DialogLayer::ScaleFor(c.canvas, true), c.larger);
    }
}

}  // namespace play_test

namespace play_test {

TEST_F(OverviewMapTest, TheComfortDialogChangesEachSettingAndSavesIt) {
    Open();
    engine::GameObject* layer = play->ScreenCanvas->gameObject()->FindChild("DialogLayer");
    ASSERT_NE(layer, nullptr);
    game::ComfortDialog* dialog = game::ComfortDialog::BuildInPlace(layer);
    ASSERT_NE(dialog, nullptr);
    dialog->Show();
    using Row = game::ComfortDialog::Row;
    // The captions as the dialog words them (the text table's, or the ids where the scene has none).
    auto text = [](game::StringName id) {
        return game::Localization::Instance() ? game::Localization::Get(id)
                                              : std::string(game::StringNameText(id));
    };
    const std::string on = text(game::StringName::ComfortOn), off = text(game::StringName::ComfortOff);
    EXPECT_EQ(dialog->ChoiceText(Row::OverviewMap), on);
    EXPECT_EQ(dialog->ChoiceText(Row::LeftHanded), off);
    // The test never calls Save() itself: one toggle must change the setting, the caption and the
    // map on screen.
    dialog->Toggle(Row::OverviewMap);
    EXPECT_FALSE(game::ComfortSettings::Current().overviewMap);
    EXPECT_EQ(dialog->ChoiceText(Row::OverviewMap), off);
    EXPECT_FALSE(Map()->gameObject()->activeSelf()) << "at once";
    // These four start switched off, so one toggle each turns them on.
    for (Row row : {Row::LeftHanded, Row::ColourBlindMarks, Row::LargerText, Row::ReducedMotion})
        dialog->Toggle(row);
    const game::ComfortSettings& s = game::ComfortSettings::Current();
    EXPECT_TRUE(s.leftHanded && s.colourBlindMarks && s.largerText && s.reducedMotion);

    // The tolerance goes round its four choices.
    std::vector<std::string> seen;
    // Starting from off, the first toggle gives small and the fourth comes back to off.
    for (int i = 0; i < 4; ++i) {
        dialog->Toggle(Row::TapTolerance);
        seen.push_back(dialog->ChoiceText(Row::TapTolerance));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{text(game::StringName::ComfortSmall),
                                              text(game::StringName::ComfortMedium),
                                              text(game::StringName::ComfortLarge), off}));
    // Drops the values in memory, so what is read next shows that the toggles stored their
    // changes.
    game::ComfortSettings::Reload();
    EXPECT_TRUE(game::ComfortSettings::Current().largerText) << "saved as it changed";
    EXPECT_FALSE(game::ComfortSettings::Current().overviewMap);
}

}  // namespace play_test
