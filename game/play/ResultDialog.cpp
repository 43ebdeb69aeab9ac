/*
 * Runs the dialog shown when a level is completed: it stores progress, words the titles, logs the
 * result, starts the celebration and passes on the next level to play. Build creates the elements
 * and wires them to the dialog, which then waits inactive until it is shown. Show works from the
 * current level index and from LevelCount, GameTime and RecordProgress, so these must be set
 * before it is called. After that events take over: the OK button leads through OnPlay to the
 * PlayLevel callback, the like button to OnFakeLike, and the end of the rabbit's cheer to its idle
 * clip.
 */
#include "game/play/ResultDialog.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/TrackEntry.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/common/GameOptions.h"
#include "game/level/ParticleAnimationComponent.h"
#include "game/localization/Localization.h"
#include "game/play/ResultCelebration.h"
#include "game/play/ResultRules.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISwitch.h"
#include "game/ui/UiKit.h"

namespace game {

// A second dialog is logged as an error but still takes over _Instance, so the last one to wake is
// the registered one. The titles may not be wired yet at this point, hence the null checks.
void ResultDialog::Awake() {
    DialogAnimated::Awake();
    if (_Instance && _Instance.Get() != this) engine::Log::Error("ResultDialog::Instance is not null");
    _Instance = this;
    if (engine::Text* t = Title.Get()) t->SetText(Localization::Get(StringName::LevelComplete));
    if (engine::Text* t = soonTitle.Get()) t->SetText(Localization::Get(StringName::AllLevelsComplete));
}

void ResultDialog::OnEnable() {
    DialogAnimated::OnEnable();
    if (!TakeFirstEnable()) return;
    gameObject()->SetActive(false);
}

// Clears the instance only while it still points here, so destroying an older dialog does not
// unregister a newer one.
void ResultDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

void ResultDialog::Show() {
    DialogAnimated::Show();
    // Paired with the Unblock further down, which makes the block cover saving and captions. A
    // return added between the two would skip the Unblock.
    UIManager::Block(false);
    const int index = GameOptions::LevelIndex();
    // Progress is applied before Level is read below, so the captions and the like row go by the
    // updated profile. With RecordProgress off the profile stays untouched and the rest runs the
    // same.
    if (RecordProgress) {
        ResultRules::ApplyProgress(index, LevelCount);
        Profile::Save(true);
    }

    // `level` is the profile's progress, while `index` is the level just played. With 40 levels, a
    // Level of 39 still has more to come and 40 does not.
    const int level = Profile::Data().Level;
    const bool more = level < LevelCount;
    if (more) {
        // The index counts from zero: after index 4 the title says level 5 and the button offers
        // level 6.
        if (engine::Text* t = OkCaptionAndroid.Get())
            t->SetText(Localization::Format(StringName::Level, {std::to_string(index + 2)}));
        if (engine::Text* t = CurrentLevelCaption.Get())
            t->SetText(Localization::Format(StringName::Level, {std::to_string(index + 1)}));
    } else if (engine::Text* t = OkCaptionAndroid.Get()) {
        // The current level caption needs no new text here, because it sits inside the common
        // title region, which is hidden below.
        t->SetText(Localization::Get(StringName::PlayRandomLevel));
    }
    if (engine::GameObject* o = commonRegionTitle.Get()) o->SetActive(more);
    if (engine::GameObject* o = soonRegionTitle.Get()) o->SetActive(!more);

    const std::string number = std::to_string(index + 1);
    const std::string seconds = CustomAnalytics::WholeSeconds(GameTime);
    engine::Log::Info("Result: level " + number + " completed in " + seconds + " s");
    // The views point into `number` and `seconds`, so both strings must stay alive and unchanged
    // until the last Log call.
    const std::initializer_list<std::string_view> completed{"lvl", number, "level_time", seconds};
    CustomAnalytics::Log("level_completed", completed);
    if (Profile::IsAllLevelCompleted()) CustomAnalytics::Log("random_completed", completed);

    UIManager::Unblock();
    if (engine::GameObject* ok = OkButtonAndroid.Get()) ok->SetActive(true);
    if (engine::SkeletonAnimation* rabbit = SkeletonAnim.Get()) {
        // Removing before adding keeps the handler subscribed once, even if Show runs again before
        // the cheer has ended.
        rabbit->CompleteEvent.Remove(this, &ResultDialog::TrackEndAnimationHandler);
        rabbit->CompleteEvent.Add(this, &ResultDialog::TrackEndAnimationHandler);
        rabbit->SetAnimation(0, "Rabbit", false);
    }
    if (ParticleAnimationComponent* confetti = Confetti.Get()) confetti->Play();
    engine::Screen::SetSleepTimeout(engine::Screen::kSystemSetting);

    const bool likes = ResultRules::ShowsLikes(level, LevelCount);
    if (engine::Text* t = FakeLikeCaption.Get()) t->gameObject()->SetActive(likes);
    if (UISwitch* s = FakeLikeToggle.Get()) s->gameObject()->SetActive(likes);
    if (!likes) return;
    // RandomLike keeps the count without the player's own like; OnFakeLike derives what it
    // displays from it.
    RandomLike = ResultRules::LikeCount(index);
    if (engine::Text* t = FakeLikeCaption.Get()) t->SetText(ResultRules::GroupThousands(RandomLike));
}

// Moves the rabbit from its single cheer to the looping idle. Other clips are ignored by name, and
// the handler unsubscribes before the idle starts, so its loops do not call back here.
void ResultDialog::TrackEndAnimationHandler(engine::TrackEntry& trackEntry) {
    engine::SkeletonAnimation* rabbit = SkeletonAnim.Get();
    if (!rabbit || trackEntry.animationName() != "Rabbit") return;
    rabbit->CompleteEvent.Remove(this, &ResultDialog::TrackEndAnimationHandler);
    rabbit->SetAnimation(0, "Rabbit_idle", true);
}

void ResultDialog::OnOK() {
    engine::GameObject* ok = OkButtonAndroid.Get();
    // A tap is ignored while the dialog's animation plays. If the button or the animation is
    // missing, the tap goes through.
    if (ok && ok->activeSelf() && Anim && Anim->IsPlaying()) return;
    Sound::Play(SoundName::Click);
    OnPlay();
}

void ResultDialog::OnPlay() {
    const int next =
        ResultRules::NextLevelIndex(Profile::Data().Level, LevelCount, GameOptions::LevelIndex());
    // A negative index means there is no level to go to, and PlayLevel may be unset; in either
    // case the dialog stays as it is.
    if (next >= 0 && PlayLevel) PlayLevel(next);
}

void ResultDialog::OnFakeLike() {
    engine::Animation* anim = FakeLikeAnim.Get();
    // Taps during the like or unlike clip are dropped, so the switch and its animation cannot get
    // out of step.
    if (anim && (anim->IsPlaying("like") || anim->IsPlaying("unlike"))) return;
    UISwitch* toggle = FakeLikeToggle.Get();
    if (!toggle) return;
    Sound::Play(SoundName::Click);
    toggle->SetChecked(!toggle->Checked());
    const bool on = toggle->Checked();
    if (anim && anim->GetState(on ? "like" : "unlike")) anim->Play(on ? "like" : "unlike");
    // The count is worked out from the base each time, so repeated taps do not add up: with a
    // RandomLike of 1234, on shows 1235 and off shows 1234 again.
    if (engine::Text* t = FakeLikeCaption.Get())
        t->SetText(ResultRules::GroupThousands(RandomLike + (on ? 1 : 0)));
    // The event is logged on the first tap only; Show does not reset the flag.
    if (!Liked) {
        Liked = true;
        CustomAnalytics::Log("like", "fake_like", std::to_string(RandomLike));
    }
}

ResultDialog* ResultDialog::Build(engine::GameObject* layer) {
    using engine::GameObject;
    // A null layer and a layer outside a canvas end the same way: an error is logged and null
    // returned before anything is created.
    const engine::Canvas* canvas = layer ? layer->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas) {
        engine::Log::Error("ResultDialog needs a canvas");
        return nullptr;
    }
    const std::shared_ptr<UiKit> kit = UiKit::ForCanvas(*canvas);
    GameObject* go = UiKit::Stretched("ResultDialog", layer)->gameObject();
    go->AddComponent<engine::CanvasGroup>();
    auto* veil = go->AddComponent<engine::Image>();
    veil->color = UiKit::Dim;
    auto* player = go->AddComponent<engine::Animation>();
    // A clip that does not load is left out and the dialog is built without it; the like clips
    // below are treated the same, which is why OnFakeLike asks for the state before playing.
    if (auto clip = UiKit::Clip("dialog_open")) player->AddClip(clip, "dialog_open");
    auto* anim = go->AddComponent<SimpleAnimationComponent>();
    anim->Anim = player;

    const engine::Vector2 size{980.f, 700.f};
    engine::RectTransform* panel = UiKit::Centred("Panel", go, size, {0.f, -20.f});
    kit->SlicedImage(panel, "panel", {1.f, 0.97f, 0.91f, 1.f})->raycastTarget = true;
    GameObject* p = panel->gameObject();
    // The header's centre lies at 350 - 8 = 342, so its 112 units of height straddle the panel's
    // top edge at 350.
    engine::RectTransform* header = UiKit::Centred("Header", p, {640.f, 112.f}, {0.f, size.y * 0.5f - 8.f});
    kit->SlicedImage(header, "panel_header", {0.97f, 0.65f, 0.19f, 1.f})->raycastTarget = false;
    // Both title regions fill the same header, and Show leaves just one of them active.
    GameObject* common = UiKit::Stretched("CommonTitle", header->gameObject())->gameObject();
    GameObject* soon = UiKit::Stretched("SoonTitle", header->gameObject())->gameObject();
    engine::Text* title = UiKit::Label(common, "Title", {600.f, 80.f}, {0.f, 6.f}, 50.f, UiKit::Ink, true);
    engine::Text* soonTitle = UiKit::Label(soon, "Title", {600.f, 80.f}, {0.f, 6.f}, 46.f, UiKit::Ink, true);
    title->wordWrap = soonTitle->wordWrap = false;

    engine::Text* current =
        UiKit::Label(common, "CurrentLevel", {600.f, 90.f}, {0.f, -150.f}, 64.f, UiKit::Ink, true);
    for (int i = 0; i < 3; ++i)
        kit->Icon(p, "Star" + std::to_string(i), "icon_star_full",
                  {-150.f + 150.f * i, i == 1 ? 120.f : 90.f});

    // The like button with its count to the right, a clear gap between them, the pair centred.
    const engine::Vector2 likeSize = kit->NativeSize("button_round");
    constexpr float kLikeGap = 28.f, kLikeTextWidth = 230.f;
    // For a button 142 wide the row is 142 + 28 + 230 = 400, so it starts at -200. The button is
    // then centred at -129 and the text at 85, ending at 200.
    const float likeLeft = -(likeSize.x + kLikeGap + kLikeTextWidth) * 0.5f;
    GameObject* likeRow =
        UiKit::Centred("Likes", p, {likeSize.x + kLikeGap + kLikeTextWidth, 140.f}, {0.f, -70.f})
            ->gameObject();
    engine::Text* likes =
        UiKit::Label(likeRow, "FakeLikeCaption", {kLikeTextWidth, 80.f},
                     {likeLeft + likeSize.x + kLikeGap + kLikeTextWidth * 0.5f, 0.f}, 44.f, UiKit::Ink, true);
    likes->alignment = engine::TextAlignment::MiddleLeft;
    likes->wordWrap = false;
    engine::Text* unused = nullptr;
    GameObject* likeButton = kit->Button(likeRow, "FakeLikeToggle", UiKit::ButtonStyle::Round, likeSize,
                                         {likeLeft + likeSize.x * 0.5f, 0.f}, {}, &unused, "icon_star_empty");
    auto* toggle = likeButton->AddComponent<UISwitch>();
    // The switch swaps the sprite on the button's icon, which is looked up by its name "Icon".
    if (GameObject* icon = likeButton->FindChild("Icon"))
        toggle->TargetImage = icon->GetComponent<engine::Image>();
    toggle->OnSprite = kit->Sprite("icon_star_full");
    toggle->OffSprite = kit->Sprite("icon_star_empty");
    auto* likeAnim = likeButton->AddComponent<engine::Animation>();
    for (const char* clip : {"like", "unlike"})
        if (auto c = UiKit::Clip(clip)) likeAnim->AddClip(c, clip);

    auto* dialog = go->AddComponent<ResultDialog>();
    dialog->Anim = anim;
    dialog->Title = title;
    dialog->soonTitle = soonTitle;
    dialog->CurrentLevelCaption = current;
    dialog->commonRegionTitle = common;
    dialog->soonRegionTitle = soon;
    dialog->FakeLikeCaption = likes;
    dialog->FakeLikeToggle = toggle;
    dialog->FakeLikeAnim = likeAnim;
    if (auto* b = likeButton->GetComponent<engine::Button>())
        b->onClick.Add(dialog, &ResultDialog::OnFakeLike);

    // The mascot cheers at the panel's lower left corner; the confetti bursts from behind the header.
    dialog->SkeletonAnim =
        ResultCelebration::BuildRabbit(*kit, p, {-size.x * 0.5f + 20.f, -size.y * 0.5f - 6.f}, 0.9f);
    // The confetti hangs from the dialog, not the panel, so its height of 310 counts from the
    // dialog's centre, 20 above the panel's.
    dialog->Confetti = ResultCelebration::BuildConfetti(*kit, go, {0.f, size.y * 0.5f - 40.f});

    engine::Text* caption = nullptr;
    // The callback holds a plain pointer to the dialog, which works because the button is a
    // descendant of the dialog's own object.
    dialog->OkButtonAndroid = kit->Button(
        p, "OkButton", UiKit::ButtonStyle::Primary, {420.f, 118.f}, {0.f, -size.y * 0.5f + 100.f},
        [dialog] { dialog->OnOK(); }, &caption);
    dialog->OkCaptionAndroid = caption;
    // Built into a live scene, the dialog has woken before its titles were wired: word them now (in a
    // scene being built, its creation step does it).
    if (Localization::Instance()) {
        title->SetText(Localization::Get(StringName::LevelComplete));
        soonTitle->SetText(Localization::Get(StringName::AllLevelsComplete));
    }
    return dialog;
}

// Closing this dialog quits the whole application; going on to another level runs through OnOK
// instead.
void ResultDialog::CloseDialog() {
    engine::Application::Quit();
}

}  // namespace game
