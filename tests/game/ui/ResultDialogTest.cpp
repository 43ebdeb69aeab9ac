// The result dialog after a win: the progress it records, its captions and where continue leads.

#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameOptions.h"
#include "game/level/ParticleAnimationComponent.h"
#include "game/play/ResultDialog.h"
#include "game/play/ResultRules.h"
#include "game/profile/Profile.h"
#include "game/ui/UISwitch.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

// Wins a level at a chosen point of the player's progress and checks what the result dialog
// stores, shows and starts. Win sets the options and the profile first, then builds the dialog,
// shows it and lets it open. Level indices count from 0 while captions count from 1, and the
// profile's Level is the number of levels done, so it is also the index of the next one. PlayLevel
// is replaced by a recorder, so continuing only notes an index in started.
class ResultDialogTest : public DialogFixture {
protected:
    void TearDown() override {
        // Options and profile are reached through static calls, so what a test sets would
        // otherwise carry over into the next one.
        game::GameOptions::Reset();
        game::Profile::Release();
        DialogFixture::TearDown();
    }
    game::ResultDialog* Win(int levelIndex, int levelsDone, int levelCount = 10) {
        game::GameOptions::Set(levelIndex, {}, "test_level");
        game::Profile::Initialize();
        game::Profile::Data().Level = levelsDone;
        game::ResultDialog* dialog = game::ResultDialog::Build(dialogs.Layer.Get());
        EXPECT_NE(dialog, nullptr);
        dialog->LevelCount = levelCount;
        dialog->GameTime = 42.5f;
        dialog->PlayLevel = [this](int i) { started.push_back(i); };
        // A frame passes before Show to prove that a built dialog stays hidden until it is asked
        // for.
        Frame();
        EXPECT_FALSE(dialog->IsVisible());
        dialog->Show();
        Seconds(1.0);
        return dialog;
    }
    std::vector<int> started;
};

TEST_F(ResultDialogTest, WinningTheFurthestLevelNamesTheNextAndContinuesThere) {
    game::ResultDialog* dialog = Win(0, 0);
    EXPECT_TRUE(dialog->IsVisible());
    // The level won, index 0, was the furthest, so Level goes from 0 to 1 and the button names
    // index 1 as "Level 2".
    EXPECT_EQ(game::Profile::Data().Level, 1);
    EXPECT_EQ(dialog->OkCaptionAndroid->text(), "Level 2");
    EXPECT_EQ(dialog->CurrentLevelCaption->text(), "Level 1");
    EXPECT_TRUE(dialog->commonRegionTitle->activeSelf());
    EXPECT_FALSE(dialog->soonRegionTitle->activeSelf());
    EXPECT_FALSE(dialog->FakeLikeToggle->gameObject()->activeSelf());  // only past the first levels
    dialog->OnOK();
    EXPECT_EQ(started, (std::vector<int>{1}));
}

TEST_F(ResultDialogTest, ReplayingAnEarlierLevelKeepsTheProgressAndShowsTheLikes) {
    // Index 2 is won with 6 levels done: Level must not drop to 3, and continue leads to index 6,
    // the first level not done, rather than to index 3.
    game::ResultDialog* dialog = Win(2, 6);
    EXPECT_EQ(game::Profile::Data().Level, 6);
    ASSERT_TRUE(dialog->FakeLikeToggle->gameObject()->activeSelf());
    // The count stands clear of its button.
    engine::Vector3 button[4], count[4];
    dialog->FakeLikeToggle->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(button);
    dialog->FakeLikeCaption->gameObject()->GetComponent<engine::RectTransform>()->GetWorldCorners(count);
    EXPECT_GT(count[0].x - button[2].x, 10.f);
    // The count is random, so its text is kept to compare with after the like is taken back.
    const std::string shown = dialog->FakeLikeCaption->text();
    EXPECT_FALSE(shown.empty());
    dialog->OnFakeLike();
    EXPECT_TRUE(dialog->FakeLikeToggle->Checked());
    const std::string liked = game::ResultRules::GroupThousands(dialog->RandomLike + 1);
    EXPECT_EQ(dialog->FakeLikeCaption->text(), liked);
    dialog->OnFakeLike();  // during the "like" clip: ignored
    EXPECT_EQ(dialog->FakeLikeCaption->text(), liked);
    // Lets the clip finish; a tap before that would be dropped like the one above.
    Seconds(0.5);
    dialog->OnFakeLike();
    EXPECT_FALSE(dialog->FakeLikeToggle->Checked());
    EXPECT_EQ(dialog->FakeLikeCaption->text(), shown);
    dialog->OnOK();
    EXPECT_EQ(started, (std::vector<int>{6}));
}

TEST_F(ResultDialogTest, TheLastLevelOffersRandomPlay) {
    // Index 9 is the last of 10, so there is no next level and the pick must come from 0 to 8.
    game::ResultDialog* dialog = Win(9, 9);
    EXPECT_EQ(game::Profile::Data().Level, 10);
    EXPECT_EQ(dialog->OkCaptionAndroid->text(), "Play a random level");
    EXPECT_FALSE(dialog->commonRegionTitle->activeSelf());
    EXPECT_TRUE(dialog->soonRegionTitle->activeSelf());
    EXPECT_FALSE(dialog->FakeLikeCaption->gameObject()->activeSelf());
    dialog->OnOK();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_GE(started[0], 0);
    EXPECT_LT(started[0], 9);  // any level but the one just played
}

// The mascot hops in once, then cheers in a loop; the confetti falls and clears itself away.
TEST_F(ResultDialogTest, TheMascotCheersThenIdlesAndTheConfettiClearsItself) {
    // Win would let a second pass after Show, while the first checks here look at the state one
    // frame after it.
    game::GameOptions::Set(0, {}, "test_level");
    game::Profile::Initialize();
    game::ResultDialog* dialog = game::ResultDialog::Build(dialogs.Layer.Get());
    ASSERT_NE(dialog, nullptr);
    dialog->LevelCount = 10;
    dialog->RecordProgress = false;
    Frame();
    dialog->Show();
    Frame();
    engine::SkeletonAnimation* rabbit = dialog->SkeletonAnim.Get();
    ASSERT_NE(rabbit, nullptr);
    ASSERT_NE(rabbit->GetCurrent(0), nullptr);
    EXPECT_EQ(rabbit->GetCurrent(0)->animationName(), "Rabbit");
    ASSERT_TRUE(dialog->Confetti);
    EXPECT_GT(dialog->Confetti->gameObject()->GetComponentsInChildren<engine::ParticleSystem>().size(), 1u);
    int pieces = 0;
    for (auto* system : dialog->Confetti->gameObject()->GetComponentsInChildren<engine::ParticleSystem>())
        pieces += system->particleCount();
    EXPECT_GT(pieces, 0);

    // The length is read from the skeleton, so the wait fits the clip; 0.1 s more gets past the
    // change to the idle clip.
    Seconds(rabbit->GetDuration("Rabbit") + 0.1);
    ASSERT_NE(rabbit->GetCurrent(0), nullptr);
    EXPECT_EQ(rabbit->GetCurrent(0)->animationName(), "Rabbit_idle");
    EXPECT_TRUE(rabbit->GetCurrent(0)->loop());
    Seconds(4.0);
    EXPECT_EQ(rabbit->GetCurrent(0)->animationName(), "Rabbit_idle");
    // The reference tests false once the confetti's object is gone.
    EXPECT_FALSE(dialog->Confetti);
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
}

}  // namespace
