// The dialog framework as a player meets it: taps during and after the opening, the back key, closing
// and reopening mid-way, and the handlers openers attach.

#include <optional>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/common/Globals.h"
#include "game/ui/BlackDialog.h"
#include "game/ui/BlockDialog.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/Dialog.h"
#include "game/ui/LoaderDialog.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/DialogFixture.h"

using game::BlockDialog;
using game::MessageBoxDialog;
using game::SimpleAnimationComponent;
using game::UIManager;

namespace {

engine::GameObject* Ok(MessageBoxDialog* box) {
    return box->OkButton.Get();
}

}  // namespace

// Adds a list of message box outcomes to the dialog scene. Because each answer is appended,
// comparing the whole list checks at once how often the callback ran, in which order and with what
// value.
class Dialogs : public DialogFixture {
protected:
    MessageBoxDialog* Box() { return dialogs.MessageBox.Get(); }
    std::vector<bool> outcomes;
    // The callback writes into the fixture, so it may be called at any time until the test ends,
    // also after the showing it was made for.
    MessageBoxDialog::Callback Record() {
        return [this](bool ok) { outcomes.push_back(ok); };
    }
};

TEST_F(Dialogs, ATapWhileTheBoxOpensReachesNothingOnceOpenItPressesTheButton) {
    MessageBoxDialog::ShowNoVideo(Record());
    EXPECT_TRUE(UIManager::Blocked());
    EXPECT_FALSE(raycaster->enabled());
    // Three frames are about 0.05 s of the 0.3 s opening, so both taps below fall while input is
    // still blocked.
    Frame(3);
    TapOn(Ok(Box()));
    Tap({40, 40});  // beside the panel, over the picture
    // Outlasts the opening, after which its block has to be gone and neither of the early taps may
    // take effect late.
    Seconds(0.5);
    EXPECT_TRUE(Box()->IsVisible()) << "the tap during the opening pressed OK";
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(picture->presses, 0);
    EXPECT_EQ(UIManager::BlockCount(), 0);
    EXPECT_TRUE(raycaster->enabled());

    Tap({40, 40});  // the veil takes it: the picture stays untouched, the OK-only box stays open
    EXPECT_EQ(picture->presses, 0);
    TapOn(Ok(Box()));
    EXPECT_TRUE(UIManager::Blocked()) << "the close animation blocks input";
    EXPECT_TRUE(outcomes.empty()) << "the outcome waits for the end of the close";
    Seconds(0.5);
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_FALSE(Box()->IsVisible());
    EXPECT_EQ(UIManager::BlockCount(), 0);
    Tap({40, 40});
    EXPECT_EQ(picture->presses, 1) << "with the box gone the picture takes taps again";
}

TEST_F(Dialogs, AHeldButtonSinksAndComesBackWhenThePointerLeavesWithoutAClick) {
    MessageBoxDialog::ShowNoVideo(Record());
    Seconds(0.5);
    engine::GameObject* ok = Ok(Box());
    auto* feedback = ok->GetComponent<game::ButtonFeedback>();
    // Measured while the button is at rest, before the press scales it.
    const engine::Vector2 at = Centre(ok);
    engine::Input::OnMouseButton(0, true, at);
    // Press, leaving and release each get a frame of their own, so that the state after each step
    // can be checked separately.
    Frame();
    EXPECT_TRUE(feedback->IsPressed());
    EXPECT_LT(ok->transform().localScale().x, 1.f);
    ASSERT_TRUE(feedback->Pressed) << "the kit has a pressed face";
    EXPECT_EQ(feedback->Target->sprite, feedback->Pressed);
    // Keeps x and moves only y, to a height clear of the button. Leaving alone must undo the
    // sunken look, and the release there must not count as a click.
    engine::Input::OnMouseMove({at.x, 40.f});  // off the button
    Frame();
    engine::Input::OnMouseButton(0, false, {at.x, 40.f});
    Frame();
    EXPECT_FALSE(feedback->IsPressed());
    EXPECT_EQ(ok->transform().localScale().x, 1.f);
    EXPECT_EQ(feedback->Target->sprite, feedback->Normal);
    Seconds(0.5);
    EXPECT_TRUE(outcomes.empty()) << "released elsewhere, the press is no click";
    EXPECT_TRUE(Box()->IsVisible());
}

TEST_F(Dialogs, ClosingMidOpeningTurnsRoundWhereTheClipIs) {
    MessageBoxDialog* box = Box();
    box->ShowUpdate(Record());
    Frame(6);  // 0.1 s of the 0.3 s opening
    SimpleAnimationComponent* anim = box->Anim.Get();
    engine::AnimationState* state = anim->Anim->DefaultState();
    // About 0.1 / 0.3 = 0.33 is expected. The bounds below leave room for a frame more or less,
    // and make sure the clip is really part way.
    const float reached = state->normalizedTime();
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 0.5f);

    box->OnClose();  // the back button's action
    EXPECT_EQ(UIManager::BlockCount(), 1) << "the opening's block was lifted at once, the close holds one";
    Frame();
    EXPECT_LT(state->normalizedTime(), reached)
        << "the close starts from the current frame, not from the end";
    // Above zero as well: the clip has turned round and runs back, it has not jumped to its start.
    EXPECT_GT(state->normalizedTime(), 0.f);
    // At twice the speed, what was opened in 0.1 s closes in about 0.05 s.
    Frame(4);
    // Together with the single frame above, five frames or about 0.08 s have passed since the
    // close began. That covers the 0.05 s needed from here, whereas a close from the fully open
    // state would take 0.15 s and still be running.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_FALSE(box->IsVisible());
    EXPECT_EQ(UIManager::BlockCount(), 0);
}

TEST_F(Dialogs, ShowingAgainWhileClosingKeepsTheBoxUpAndTheNewCallback) {
    MessageBoxDialog* box = Box();
    MessageBoxDialog::ShowNoVideo(Record());
    Seconds(0.5);
    TapOn(Ok(box));
    // Leaves the 0.15 s close unfinished, so the next showing interrupts it.
    Frame(2);
    std::optional<bool> second;
    // The box has one place for a callback, so the first opener must get its answer before the
    // second takes over. That answer is the true of the OK already pressed.
    MessageBoxDialog::ShowSkipVideo([&](bool ok) { second = ok; });
    EXPECT_EQ(outcomes, std::vector<bool>{true}) << "the first showing is told at once";
    Seconds(0.5);
    EXPECT_TRUE(box->IsVisible());
    EXPECT_FALSE(second.has_value());
    // The interrupted close must give back its block, or input would stay off for good.
    EXPECT_EQ(UIManager::BlockCount(), 0);
    TapOn(Ok(box));
    Seconds(0.5);
    EXPECT_EQ(second, std::optional<bool>(true));
}

// Blocks are counted, so input returns only when each Block has been answered by an Unblock. The
// first pair of checks has two blocks and one unblock, which leaves one.
TEST_F(Dialogs, BlocksCountAndAnUnmatchedUnblockWarnsAndStaysAtZero) {
    UIManager::Block();
    UIManager::Block();
    UIManager::Unblock();
    EXPECT_TRUE(UIManager::Blocked());
    EXPECT_FALSE(raycaster->enabled());
    UIManager::Unblock();
    EXPECT_TRUE(raycaster->enabled());
    EXPECT_FALSE(h.log().Contains(engine::LogLevel::Warning, "Unblock() does not match Block()"));
    // One too many. If the count went to -1, the next Block would only bring it back to 0 and
    // block nothing, which is what the last check rules out.
    UIManager::Unblock();
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Warning, "Unblock() does not match Block()"));
    EXPECT_EQ(UIManager::BlockCount(), 0);
    EXPECT_TRUE(raycaster->enabled());
    UIManager::Block();
    EXPECT_TRUE(UIManager::Blocked()) << "one block after the correction blocks again";
}

TEST_F(Dialogs, ABlockWithTheSpinnerShowsItUntilTheLastUnblock) {
    game::LoaderDialog* loader = dialogs.Loader.Get();
    // Only this first block asks for the spinner. Unblock does not say which block it ends, so the
    // spinner stays until the count is back at zero, even though the block left after the first
    // Unblock could be the one without it.
    UIManager::Block(true);
    UIManager::Block(false);
    EXPECT_TRUE(loader->IsVisible());
    UIManager::Unblock();
    EXPECT_TRUE(loader->IsVisible());
    UIManager::Unblock();
    EXPECT_FALSE(loader->IsVisible());
}

TEST_F(Dialogs, CoverHandlersRunOnceAndRemoveThemselves) {
    BlockDialog* cover = dialogs.Block.Get();
    int before = 0, closed = 0;
    // The handlers are attached in the first round only. The second round closes the same cover
    // again, and both counters must stay at 1 because the handlers have been removed.
    for (int round = 1; round <= 2; ++round) {
        if (round == 1) {
            cover->BeforeClosedEvent.AddOnce([&] { ++before; });
            cover->ClosedEvent.AddOnce([&] { ++closed; });
        }
        cover->ShowPause();
        // Waits out the opening, during which the tap would be blocked.
        Seconds(0.4);
        Tap({100, 600});  // anywhere on the cover
        EXPECT_TRUE(cover->IsClosing());
        EXPECT_EQ(before, 1);
        // In the first round the closing has only begun, so the count is still 0. In the second it
        // is the 1 left over from the first.
        EXPECT_EQ(closed, round == 1 ? 0 : 1) << "closed only at the end of the close animation";
        Seconds(0.4);
        EXPECT_FALSE(cover->IsVisible());
        EXPECT_EQ(closed, 1);
    }
    EXPECT_EQ(picture->presses, 0);
}

TEST_F(Dialogs, TheBackKeyClosesOnlyTheTopDialogAndOnlyWhenNothingBlocks) {
    BlockDialog* cover = dialogs.Block.Get();
    cover->ShowPause();
    Seconds(0.4);
    MessageBoxDialog::ShowNoVideo(Record());
    // The opening blocks input, so the key is dropped, not kept for later: the box is still there
    // half a second on.
    BackKey();  // during the opening
    Seconds(0.5);
    EXPECT_TRUE(Box()->IsVisible());
    EXPECT_TRUE(outcomes.empty());

    // The box is fully open now, so this block alone is what stops the key.
    UIManager::Block();
    BackKey();
    EXPECT_TRUE(Box()->IsVisible()) << "a block held elsewhere keeps the back key off";
    UIManager::Unblock();

    BackKey();  // closes the OK-only box with outcome false, the cover below stays
    Seconds(0.5);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(cover->IsVisible());
    EXPECT_FALSE(cover->IsClosing());

    // Nothing blocks and the cover is the top dialog, so only this flag can stop the key. Clearing
    // it lets the same key close the cover.
    cover->TutorialMode = true;
    BackKey();
    Seconds(0.4);
    EXPECT_TRUE(cover->IsVisible()) << "tutorial mode ignores the back key";
    cover->TutorialMode = false;
    BackKey();
    Seconds(0.4);
    EXPECT_FALSE(cover->IsVisible());
}

TEST_F(Dialogs, MessageBoxForms) {
    MessageBoxDialog* box = Box();
    // A Yes/No box closes on the background with outcome false and shows Yes and No only.
    box->Show("Title one", "", "Message", Record(), true);
    Seconds(0.5);
    EXPECT_FALSE(box->OkButton->activeSelf());
    EXPECT_TRUE(box->YesButton->activeSelf());
    EXPECT_TRUE(box->NoButton->activeSelf());
    // At the left edge, halfway down the screen: on the background beside the panel. The OK-only
    // box in the first test stays open on such a tap, while this form closes.
    Tap({30, 360});
    Seconds(0.5);
    EXPECT_EQ(outcomes, std::vector<bool>{false});

    // An empty title keeps the previous one; Yes answers true.
    box->Show("", "", "Another", Record(), true);
    Seconds(0.5);
    EXPECT_EQ(box->Title->text(), "Title one");
    TapOn(box->YesButton.Get());
    Seconds(0.5);
    // The list still holds the false from the background tap; only the second entry belongs to
    // this showing.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));

    // Hide closes without telling the callback and raises HidedEvent.
    int hided = 0;
    // Attached after the two earlier closings, so it counts only what happens from here on.
    box->HidedEvent.Add([&] { ++hided; });
    box->Show("T", "OK", "M", Record(), false);
    Seconds(0.5);
    box->Hide();
    Seconds(0.5);
    EXPECT_EQ(hided, 1);
    // Still the two answers from before: Hide left the third callback uncalled.
    EXPECT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(box->IsVisible());
}

TEST_F(Dialogs, UpdatePromptsClearTheLaunchFlagOrSayWhyNot) {
    MessageBoxDialog* box = Box();
    // No setter for the launch flag has been installed yet, so the prompt still opens but logs
    // that the flag could not be cleared.
    box->ShowForceUpdate({});
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Warning, "update prompt flag"));
    EXPECT_TRUE(box->ImageObject->activeSelf());
    // With the picture showing, the text goes to Message2, and the usual message is switched off.
    EXPECT_FALSE(box->Message->gameObject()->activeSelf());
    EXPECT_TRUE(box->Message2->gameObject()->activeSelf());
    Seconds(0.5);
    box->OnOK();
    Seconds(0.5);

    std::optional<bool> flag;
    // The static hook holds a reference to a local variable, so it is removed as soon as
    // ShowUpdate has used it. The flag being set afterwards shows that the call happens inside
    // ShowUpdate, without waiting for a frame.
    MessageBoxDialog::SetNeedShowUpdateDLG = [&](bool v) { flag = v; };
    box->ShowUpdate({});
    MessageBoxDialog::SetNeedShowUpdateDLG = nullptr;
    EXPECT_EQ(flag, std::optional<bool>(false));
    EXPECT_EQ(box->NoCaption->text(), game::Localization::Get(game::StringName::RateLater));
    EXPECT_TRUE(box->YesButton->activeSelf());
}

TEST_F(Dialogs, AFreshFadeWaitsFiveFramesThenRunsItsHandler) {
    game::BlackDialog* black = dialogs.Black.Get();
    int ended = 0;
    black->Show(
        true,
        [&] {
            // Hiding the dialog from its own end handler must work, and must not make the handler
            // run again: the count is expected to stay at 1.
            ++ended;
            black->Hide(true);
        },
        0.f);
    engine::Animation* player = black->Anim->Anim.Get();
    // Four frames fall inside the wait of five, and the two after them pass its end. The animation
    // must be idle at the first check and playing at the second.
    Frame(4);
    EXPECT_FALSE(player->isPlaying());
    Frame(2);
    EXPECT_TRUE(player->isPlaying());
    Seconds(0.4);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(black->IsVisible());
    EXPECT_EQ(UIManager::BlockCount(), 0);

    // Once it has drawn a frame, a fade starts at once.
    black->Show(false, {}, 0.f);
    // A single frame is enough this time, where the first showing needed more than five.
    Frame();
    EXPECT_TRUE(player->isPlaying());
}

TEST(DialogWithoutManager, TheBackButtonRuleCountsNoManagerAsNoBlock) {
    // Only the harness, without the dialog scene, so no manager exists and the static calls must
    // cope with that.
    testing_support::Harness h;
    EXPECT_EQ(UIManager::Instance(), nullptr);
    EXPECT_TRUE(game::Dialog::BackButtonAllowed());
    UIManager::Block();
    UIManager::Unblock();
    EXPECT_FALSE(UIManager::Blocked());
}

TEST(DialogWithoutManager, NoVideoWithoutAMessageBoxTellsTheCallerAtOnce) {
    testing_support::Harness h;
    std::optional<bool> outcome;
    // No frame is stepped before the checks, so the answer has to come within the call itself.
    // False tells the caller that nothing was shown.
    MessageBoxDialog::ShowNoVideo([&](bool ok) { outcome = ok; });
    EXPECT_EQ(outcome, std::optional<bool>(false));
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "MessageBoxDialog not found"));
}

TEST_F(Dialogs, MissingClipNamesAreLoggedAndTheSelectedClipStays) {
    SimpleAnimationComponent* anim = Box()->Anim.Get();
    // Kept as the measure for the end of the test: an equal length there shows that the failed
    // selections did not change the clip.
    const float length = anim->LengthForward();
    ASSERT_GT(length, 0.f);
    EXPECT_FLOAT_EQ(anim->LengthBackward(), length * 2.f) << "closing runs at twice the speed";
    anim->SetAnimation("nope");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "SetAnimation not found nope"));
    // On a wide screen SetSecondAnim adds "_ws" to the name, so "dialog_open" is looked up as
    // "dialog_open_ws", which this dialog does not have.
    game::Globals::WideScreen = true;
    anim->SetSecondAnim("dialog_open");
    EXPECT_TRUE(h.log().Contains(engine::LogLevel::Error, "Not found animation <dialog_open_ws>"));
    // The flag is global and would otherwise carry over into later tests.
    game::Globals::WideScreen = false;
    // Drops the two errors provoked above, so that a count of zero speaks for the next call alone.
    h.log().Clear();
    anim->SetSecondAnim("dialog_open");
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    EXPECT_FLOAT_EQ(anim->LengthForward(), length);
}
