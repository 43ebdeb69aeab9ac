// The result dialog after a win: the progress it records, its captions and where continue leads.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/Text.h"
#include "game/common/GameOptions.h"
#include "game/play/ResultDialog.h"
#include "game/profile/Profile.h"
#include "game/ui/UISwitch.h"
#include "tests/game/ui/DialogFixture.h"

namespace {

class ResultDialogTest : public DialogFixture {
protected:
    void TearDown() override {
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
    game::ResultDialog* dialog = Win(2, 6);
    EXPECT_EQ(game::Profile::Data().Level, 6);
    ASSERT_TRUE(dialog->FakeLikeToggle->gameObject()->activeSelf());
    const std::string shown = dialog->FakeLikeCaption->text();
    EXPECT_FALSE(shown.empty());
    dialog->OnFakeLike();
    EXPECT_TRUE(dialog->FakeLikeToggle->Checked());
    EXPECT_NE(dialog->FakeLikeCaption->text(), shown);
    dialog->OnFakeLike();
    EXPECT_EQ(dialog->FakeLikeCaption->text(), shown);
    dialog->OnOK();
    EXPECT_EQ(started, (std::vector<int>{6}));
}

TEST_F(ResultDialogTest, TheLastLevelOffersRandomPlay) {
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

}  // namespace
