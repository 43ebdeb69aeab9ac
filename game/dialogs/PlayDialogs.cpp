/*
 * Builds each dialog as a tree of objects under one layer and connects its buttons to the dialog
 * component's methods. The public builders get a UiKit from the layer's canvas and give up without
 * one; the helpers above them make the shared pieces, such as the veiled root, the closable panel,
 * the answer row and the link. The builders hand the dialogs references to the labels and switches
 * they fill in later, while the texts no dialog manages are localized on the spot. Build finally
 * reorders the roots among the layer's children, which decides what covers what.
 */
#include "game/dialogs/PlayDialogs.h"

#include <functional>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/GameOptions.h"
#include "game/dialogs/ExitDialog.h"
#include "game/dialogs/GDPRDialog.h"
#include "game/dialogs/InviteDialog.h"
#include "game/dialogs/MediationDebugger.h"
#include "game/dialogs/PauseDialog.h"
#include "game/dialogs/RateUsDialog.h"
#include "game/dialogs/StartDialog.h"
#include "game/dialogs/UserConsentSettings.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizeLabel.h"
#include "game/profile/DataBase.h"
#include "game/ui/ComfortDialog.h"
#include "game/ui/DialogParts.h"
#include "game/ui/ToggleControl.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;
using namespace DialogParts;

constexpr Vector2 kPrimary{380.f, 118.f};
constexpr engine::Color kLinkInk{0.16f, 0.42f, 0.66f, 1.f};

// Looks for the canvas on the layer or above it. A null layer and a layer outside a canvas end the
// same way: an error in the log and a null kit, which the callers must check before building.
std::shared_ptr<UiKit> KitFor(GameObject* layer) {
    const engine::Canvas* canvas = layer ? layer->GetComponentInParent<engine::Canvas>() : nullptr;
    if (!canvas) {
        engine::Log::Error("Dialogs need a canvas");
        return nullptr;
    }
    return UiKit::ForCanvas(*canvas);
}

// A dialog object with its veil and its open and close clip.
template <class T>
T* Modal(const std::string& name, GameObject* layer) {
    GameObject* go = Root(name, layer);
    ModalVeil(go, UiKit::Dim);
    SimpleAnimationComponent* anim = Animate(go, "dialog_open");
    auto* dialog = go->AddComponent<T>();
    dialog->Anim = anim;
    return dialog;
}

// The round close button in the panel's top right corner.
void CloseButton(const UiKit& kit, GameObject* panel, Vector2 panelSize, std::function<void()> onClick) {
    const Vector2 size = kit.NativeSize("button_close");
    // Positions count from the panel's centre. The button's centre lies 0.35 of its size inside
    // the corner, so 0.15 of it sticks out: a button 100 wide on a panel 1240 wide is centred at
    // 620 - 35 = 585 and ends at 635, 15 past the edge.
    kit.Button(panel, "CloseButton", UiKit::ButtonStyle::Close, size,
               {panelSize.x * 0.5f - size.x * 0.35f, panelSize.y * 0.5f - size.y * 0.35f},
               std::move(onClick));
}

// A titled panel with its close button, which asks the dialog to close.
template <class T>
GameObject* ClosablePanel(const UiKit& kit, T* dialog, Vector2 size, engine::Text** title,
                          Vector2 position = {}) {
    GameObject* panel = TitledPanel(kit, dialog->gameObject(), size, title, position);
    // The capture is a raw pointer, which holds because the button sits under the dialog's own
    // object. OnResume is virtual, so a dialog that overrides it, as RateUsDialog does, gets its
    // own version here.
    CloseButton(kit, panel, size, [dialog] { dialog->OnResume(); });
    return panel;
}

// The two answers along the bottom of a panel: the secondary one left, the primary one right; each
// caption fits its button.
void Answers(const UiKit& kit, GameObject* panel, Vector2 panelSize, Vector2 buttonSize, const char* leftName,
             std::function<void()> left, engine::Text** leftCaption, const char* rightName,
             std::function<void()> right, engine::Text** rightCaption) {
    // The row's centre is 100 above the panel's bottom edge: -280 + 100 = -180 for a panel 560
    // high. Each button is moved out by half its width plus 30, so buttons 360 wide sit at -210
    // and 210 with a gap of 60. Both caption pointers must be given, as they are dereferenced for
    // Fit.
    const float row = -panelSize.y * 0.5f + 100.f;
    const float x = buttonSize.x * 0.5f + 30.f;
    kit.Button(panel, leftName, UiKit::ButtonStyle::Secondary, buttonSize, {-x, row}, std::move(left),
               leftCaption);
    kit.Button(panel, rightName, UiKit::ButtonStyle::Primary, buttonSize, {x, row}, std::move(right),
               rightCaption);
    Fit(*leftCaption);
    Fit(*rightCaption);
}

// A text button that reads as a link: the label alone, underlined by a thin bar.
engine::Text* LinkButton(const UiKit& kit, GameObject* parent, const std::string& name, Vector2 size,
                         Vector2 at, std::function<void()> onClick) {
    engine::Text* caption = nullptr;
    GameObject* button =
        kit.Button(parent, name, UiKit::ButtonStyle::Secondary, size, at, std::move(onClick), &caption);
    // Zero alpha hides the button's plate but keeps its image component in place.
    button->GetComponent<engine::Image>()->color = {1.f, 1.f, 1.f, 0.f};
    caption->color = kLinkInk;
    // Text size and underline follow the button's size, not the length of the text: a link of 460
    // by 80 gets size 33.6 and a bar 322 wide, 22.4 below the centre.
    caption->fontSize = size.y * 0.42f;
    Fit(caption);
    engine::RectTransform* bar =
        UiKit::Centred("Underline", button, {size.x * 0.7f, 4.f}, {0.f, -size.y * 0.28f});
    bar->gameObject()->AddComponent<engine::Image>()->color = kLinkInk;
    // The bar lies over the button and must not take presses meant for it.
    bar->gameObject()->GetComponent<engine::Image>()->raycastTarget = false;
    return caption;
}

// An on/off switch: a track tinted by its state and a knob that slides to the state's side.
Switch* OnOffSwitch(const UiKit& kit, GameObject* parent, const std::string& name, Vector2 at) {
    engine::RectTransform* rt = UiKit::Centred(name, parent, kit.NativeSize("switch_track"), at);
    GameObject* go = rt->gameObject();
    // The track is the part that takes the press.
    kit.SlicedImage(rt, "switch_track", {0.8f, 0.77f, 0.72f, 1.f})->raycastTarget = true;
    kit.Icon(go, "Knob", "switch_knob", {-32.f, 0.f});
    auto* player = go->AddComponent<engine::Animation>();
    // Each clip is registered under its own name, and one the kit does not have is left out.
    for (const char* clip : {"switch_on", "switch_off"})
        if (auto c = UiKit::Clip(clip)) player->AddClip(c, clip);
    auto* toggle = go->AddComponent<Switch>();
    toggle->anim = player;
    // Starts in the off state, which matches the knob placed on the left at -32. PauseDialog::Show
    // later puts in the profile's value.
    toggle->SetValueNow(false);
    return toggle;
}

// One row of the options: icon, caption and switch.
Switch* SwitchRow(const UiKit& kit, GameObject* panel, const std::string& name, const char* icon, float y,
                  engine::Text** caption) {
    // The row is 500 wide around x = -280, so it covers -530 to -30, the left half of the options
    // panel. The name is a prefix: "Sound" makes SoundRow and SoundToggle.
    GameObject* row = UiKit::Centred(name + "Row", panel, {500.f, 110.f}, {-280.f, y})->gameObject();
    kit.Icon(row, "Icon", icon, {-190.f, 0.f});
    *caption = UiKit::Label(row, "Caption", {250.f, 70.f}, {-10.f, 0.f}, 42.f, UiKit::Ink, true);
    (*caption)->alignment = engine::TextAlignment::MiddleLeft;
    (*caption)->wordWrap = false;
    // The caption stays on one line, so a long translation has to be fitted to the 250 units
    // between icon and switch.
    Fit(*caption);
    return OnOffSwitch(kit, row, name + "Toggle", {180.f, 0.f});
}

// A round button with a kit icon.
GameObject* RoundButton(const UiKit& kit, GameObject* parent, const std::string& name, const char* icon,
                        Vector2 at, std::function<void()> onClick) {
    return kit.Button(parent, name, UiKit::ButtonStyle::Round, kit.NativeSize("button_round"), at,
                      std::move(onClick), nullptr, icon);
}

// PauseDialog::Awake writes the captions and the version and subscribes to the three switches,
// skipping empty references. All of them must therefore be assigned before Awake runs, or a switch
// would move without changing its setting.
PauseDialog* BuildPause(const UiKit& kit, GameObject* layer) {
    auto* dialog = Modal<PauseDialog>("PauseDialog", layer);
    const Vector2 size{1240.f, 860.f};
    engine::Text* title = nullptr;
    GameObject* panel = ClosablePanel(kit, dialog, size, &title, {0.f, -20.f});
    dialog->Caption = title;

    // One variable serves every row, so each caption has to be stored in the dialog before the
    // next call overwrites it.
    engine::Text* caption = nullptr;
    dialog->SoundToggle = SwitchRow(kit, panel, "Sound", "icon_sound", 250.f, &caption);
    dialog->SoundCaption = caption;
    dialog->MusicToggle = SwitchRow(kit, panel, "Music", "icon_music", 130.f, &caption);
    dialog->MusicCaption = caption;
    dialog->HapticsToggle = SwitchRow(kit, panel, "Haptics", "icon_haptics", 10.f, &caption);
    dialog->HapticsCaption = caption;

    GameObject* language =
        UiKit::Centred("LanguageRow", panel, {500.f, 110.f}, {-280.f, -120.f})->gameObject();
    kit.Icon(language, "Icon", "icon_language", {-190.f, 0.f});
    kit.Button(
        language, "LanguageButton", UiKit::ButtonStyle::Secondary, {360.f, 100.f}, {70.f, 0.f},
        [dialog] { dialog->OnLanguage(); }, &caption);
    caption->fontSize = 38.f;
    Fit(caption);
    // No text is set here: PauseDialog::Localize writes the current language's name into this
    // button.
    dialog->LanguageCaption = caption;

    // The right column: share, the studio's page, leaving; then the studio's other games.
    RoundButton(kit, panel, "ShareButton", "icon_share", {150.f, 230.f}, [dialog] { dialog->OnShare(); });
    RoundButton(kit, panel, "SocialButton", "icon_social", {300.f, 230.f},
                [dialog] { dialog->OnSocialPage(); });
    RoundButton(kit, panel, "LeaveButton", "icon_exit", {450.f, 230.f}, [dialog] { dialog->OnLeave(); });
    // The inset is centred at x = 300, so its buttons at -150, 0 and 150 land at 150, 300 and 450
    // on the panel, straight below share, social and leave.
    engine::RectTransform* games = UiKit::Centred("Games", panel, {480.f, 170.f}, {300.f, 40.f});
    kit.SlicedImage(games, "panel_inset", {0.96f, 0.89f, 0.75f, 1.f})->raycastTarget = false;
    RoundButton(kit, games->gameObject(), "Game1", "promo_house", {-150.f, 0.f},
                [dialog] { dialog->OnGame1(); });
    RoundButton(kit, games->gameObject(), "Game2", "promo_garden", {0.f, 0.f},
                [dialog] { dialog->OnGame2(); });
    RoundButton(kit, games->gameObject(), "Game3", "promo_words", {150.f, 0.f},
                [dialog] { dialog->OnGame3(); });
    // The comfort settings (map, handedness, marks, text size, motion, tap tolerance) open over the options.
    RoundButton(kit, panel, "ComfortButton", "icon_settings", {300.f, -120.f},
                [dialog] { dialog->OnComfort(); });

    dialog->PrivacyPolicy = LinkButton(kit, panel, "PrivacyPolicyButton", {460.f, 80.f}, {-250.f, -245.f},
                                       [dialog] { dialog->OnPrivacyPolicy(); });
    // PauseDialog::Localize leaves the two link labels alone, so they get their texts here.
    Localize(dialog->PrivacyPolicy.Get(), StringName::PrivacyPolicy);
    dialog->TermsOfUse = LinkButton(kit, panel, "TermsOfUseButton", {460.f, 80.f}, {250.f, -245.f},
                                    [dialog] { dialog->OnTermsOfUse(); });
    Localize(dialog->TermsOfUse.Get(), StringName::TermsOfUse);

    kit.Button(
        panel, "ResumeButton", UiKit::ButtonStyle::Primary, {300.f, 118.f}, {0.f, -size.y * 0.5f + 95.f},
        [dialog] { dialog->OnResume(); }, nullptr, "icon_play");
    // The label is centred 150 inside the right edge and is 220 wide. It covers 360 to 580 on a
    // half width of 620, and aligning it right keeps the version 40 from the edge whatever its
    // length.
    engine::Text* version =
        UiKit::Label(panel, "Version", {220.f, 40.f}, {size.x * 0.5f - 150.f, -size.y * 0.5f + 50.f}, 26.f,
                     {0.45f, 0.42f, 0.46f, 1.f}, false);
    version->alignment = engine::TextAlignment::MiddleRight;
    dialog->VersionApp = version;
    return dialog;
}

// This panel has no close button, so the question is answered by its two buttons. Leaving is the
// secondary button on the left and staying the primary one on the right; staying is the plain
// close request. The message and both captions get no text here and are handed to the dialog.
ExitDialog* BuildExit(const UiKit& kit, GameObject* layer) {
    auto* dialog = Modal<ExitDialog>("ExitDialog", layer);
    const Vector2 size{960.f, 560.f};
    engine::RectTransform* panel = UiKit::Centred("Panel", dialog->gameObject(), size);
    kit.SlicedImage(panel, "panel", {1.f, 0.97f, 0.91f, 1.f})->raycastTarget = true;
    GameObject* p = panel->gameObject();
    kit.Icon(p, "Icon", "icon_exit", {0.f, size.y * 0.5f - 90.f});
    engine::Text* message =
        UiKit::Label(p, "Message", {size.x - 140.f, 200.f}, {0.f, 30.f}, 46.f, UiKit::Ink, true);
    Fit(message);
    dialog->MessageText = message;
    engine::Text *yes = nullptr, *no = nullptr;
    Answers(
        kit, p, size, {360.f, 118.f}, "YesButton", [dialog] { dialog->OnCloseApplication(); }, &yes,
        "NoButton", [dialog] { dialog->OnResume(); }, &no);
    dialog->YesText = yes;
    dialog->NoText = no;
    return dialog;
}

RateUsDialog* BuildRateUs(const UiKit& kit, GameObject* layer) {
    auto* dialog = Modal<RateUsDialog>("RateUsDialog", layer);
    const Vector2 size{1000.f, 680.f};
    engine::Text* title = nullptr;
    GameObject* panel = ClosablePanel(kit, dialog, size, &title);
    dialog->TitleText = title;
    // The five stars are 120 apart around the centre and form a low arc: x runs -240, -120, 0,
    // 120, 240 while y runs 170, 178, 186, 178, 170.
    for (int i = 0; i < 5; ++i)
        kit.Icon(panel, "Star" + std::to_string(i), "icon_star_full",
                 {-240.f + 120.f * i, 170.f + (i == 2               ? 16.f
                                               : (i == 1 || i == 3) ? 8.f
                                                                    : 0.f)});
    engine::Text* message =
        UiKit::Label(panel, "Message", {size.x - 160.f, 200.f}, {0.f, -10.f}, 40.f, UiKit::Ink, false);
    Fit(message);
    dialog->MessageText = message;
    engine::Text *later = nullptr, *rate = nullptr;
    // Later and the close button both call RateUsDialog::OnResume, so both are reported as
    // "close".
    Answers(
        kit, panel, size, {340.f, 118.f}, "LaterButton", [dialog] { dialog->OnResume(); }, &later,
        "RateButton", [dialog] { dialog->OnRate(); }, &rate);
    // RateUsDialog has no reference to this caption and sets only the title, the message and the
    // rate text, so the label localizes itself.
    later->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::RateLater);
    dialog->RateText = rate;
    return dialog;
}

InviteDialog* BuildInvite(const UiKit& kit, GameObject* layer) {
    auto* dialog = Modal<InviteDialog>("InviteDialog", layer);
    const Vector2 size{1000.f, 680.f};
    engine::Text* title = nullptr;
    GameObject* panel = ClosablePanel(kit, dialog, size, &title);
    title->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::Invite);
    kit.Icon(panel, "Friends", "icon_invite", {0.f, 170.f});
    // At least one slot is shown, even when the configured goal is zero or negative.
    const int goal = std::max(1, DataBase::MetagameConfig().MaxInvite);
    const float spacing = 120.f;
    for (int i = 0; i < goal; ++i) {
        // Centres the row for any goal: three slots stand at -120, 0 and 120, four at -180, -60,
        // 60 and 180. The spacing is fixed, so a larger goal makes a wider row; eight slots reach
        // 420 to each side of a panel whose half width is 500.
        const Vector2 at{(static_cast<float>(i) - static_cast<float>(goal - 1) * 0.5f) * spacing, 40.f};
        GameObject* slot =
            kit.Icon(panel, "Slot" + std::to_string(i + 1), "icon_star_empty", at)->gameObject();
        // The full star is a child of its empty slot, so it can be shown or hidden while the
        // outline stays. The list keeps slot order: entry 0 belongs to Slot1.
        dialog->invitedStars.emplace_back(kit.Icon(slot, "Star", "icon_star_full")->gameObject());
    }
    engine::Text* message =
        UiKit::Label(panel, "Message", {size.x - 160.f, 110.f}, {0.f, -80.f}, 40.f, UiKit::Ink, false);
    Localize(message, StringName::FriendHelpSubject);
    engine::Text* caption = nullptr;
    GameObject* invite = kit.Button(
        panel, "InviteButton", UiKit::ButtonStyle::Primary, {420.f, 118.f}, {0.f, -size.y * 0.5f + 100.f},
        [dialog] { dialog->OnInvite(); }, &caption);
    (void)invite;
    Fit(caption);
    dialog->inviteText = caption;
    return dialog;
}

}  // namespace

// Gets its own kit because it is also called without Build. It uses TitledPanel rather than
// ClosablePanel, so there is no close button, and Decline is the button that makes the plain close
// request.
GDPRDialog* PlayDialogs::BuildGDPR(GameObject* layer) {
    const std::shared_ptr<UiKit> kit = KitFor(layer);
    if (!kit) return nullptr;
    auto* dialog = Modal<GDPRDialog>("GDPRDialog", layer);
    const Vector2 size{1120.f, 640.f};
    engine::Text* title = nullptr;
    GameObject* panel = TitledPanel(*kit, dialog->gameObject(), size, &title, {0.f, -80.f});
    Localize(title, StringName::ConsentTitle);
    // The logo's icon name comes from the build settings; the company's name is left to the dialog
    // through CompanyText.
    const UserConsentSettings settings = UserConsentSettings::FromBuildSettings();
    GameObject* company = UiKit::Centred("Company", panel, {600.f, 100.f}, {0.f, 185.f})->gameObject();
    kit->Icon(company, "Logo", settings.CompanyLogo(), {-200.f, 0.f});
    engine::Text* name = UiKit::Label(company, "Name", {380.f, 70.f}, {60.f, 0.f}, 38.f, UiKit::Ink, true);
    name->alignment = engine::TextAlignment::MiddleLeft;
    Fit(name);
    dialog->CompanyText = name;
    engine::Text* message =
        UiKit::Label(panel, "Message", {size.x - 160.f, 190.f}, {0.f, 35.f}, 34.f, UiKit::Ink, false);
    Localize(message, StringName::ConsentMessage);
    engine::Text* link = LinkButton(*kit, panel, "PrivacyPolicyButton", {440.f, 72.f}, {-240.f, -95.f},
                                    [dialog] { dialog->OnPrivacyPolicy(); });
    Localize(link, StringName::PrivacyPolicy);
    // The first link already has its text, so the variable can be used again.
    link = LinkButton(*kit, panel, "TermsOfUseButton", {440.f, 72.f}, {240.f, -95.f},
                      [dialog] { dialog->OnTermsOfUse(); });
    Localize(link, StringName::TermsOfUse);
    engine::Text *decline = nullptr, *accept = nullptr;
    Answers(
        *kit, panel, size, {440.f, 118.f}, "Decline", [dialog] { dialog->OnResume(); }, &decline, "Accept",
        [dialog] { dialog->OnAccept(); }, &accept);
    decline->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::Decline);
    accept->gameObject()->AddComponent<LocalizeLabel>()->Set(StringName::Accept);
    return dialog;
}

// Put together without Modal: it has a plain tinted veil and the start_away clip instead of the
// open and close clip.
StartDialog* PlayDialogs::BuildStart(GameObject* layer) {
    const std::shared_ptr<UiKit> kit = KitFor(layer);
    if (!kit) return nullptr;
    GameObject* go = Root("StartDialog", layer);
    Veil(go, {0.07f, 0.06f, 0.1f, 0.35f});
    SimpleAnimationComponent* anim = Animate(go, "start_away");
    const Vector2 size{900.f, 520.f};
    engine::Text* title = nullptr;
    GameObject* panel = TitledPanel(*kit, go, size, &title);
    Localize(title, StringName::GameTitle);
    engine::Text* message =
        UiKit::Label(panel, "Message", {size.x - 140.f, 120.f}, {0.f, 60.f}, 44.f, UiKit::Ink, false);
    Fit(message);
    // The level index counts from zero and the player sees it from one: index 0 reads as level 1.
    // The text is made once, from the level current at build time.
    message->SetText(
        Localization::Format(StringName::Level, {std::to_string(GameOptions::LevelIndex() + 1)}));
    // Added before the button, whose click handler captures the dialog.
    auto* dialog = go->AddComponent<StartDialog>();
    dialog->Anim = anim;
    dialog->Caption = title;
    dialog->Message = message;
    dialog->Button = kit->Button(
        panel, "PlayButton", UiKit::ButtonStyle::Primary, {340.f, 118.f}, {0.f, -size.y * 0.5f + 110.f},
        [dialog] { dialog->OnPlay(); }, nullptr, "icon_play");
    return dialog;
}

PlayDialogs::Built PlayDialogs::Build(GameObject* layer) {
    Built built;
    const std::shared_ptr<UiKit> kit = KitFor(layer);
    // Without a canvas the result holds only empty references, so callers must check each one
    // before use.
    if (!kit) return built;
    built.Pause = BuildPause(*kit, layer);
    built.Exit = BuildExit(*kit, layer);
    built.RateUs = BuildRateUs(*kit, layer);
    built.Invite = BuildInvite(*kit, layer);
    built.GDPR = BuildGDPR(layer);
    ComfortDialog* comfort = ComfortDialog::Build(layer);  // over the options, which open it
    // Below the message box, the spinner and the fade, which must come up over any of these.
    if (GameObject* box = layer->FindChild("MessageBox")) {
        // Read once, before the moves below push the box up.
        const int at = box->GetSiblingIndex();
        GameObject* roots[] = {comfort ? comfort->gameObject() : nullptr,
                               built.GDPR ? built.GDPR->gameObject() : nullptr,
                               built.Invite ? built.Invite->gameObject() : nullptr,
                               built.RateUs ? built.RateUs->gameObject() : nullptr,
                               built.Exit ? built.Exit->gameObject() : nullptr,
                               built.Pause ? built.Pause->gameObject() : nullptr};
        // Each root takes the box's old index and pushes up those placed before it, so the list
        // runs from top to bottom. With the box at 2, the end is Pause 2, Exit 3, RateUs 4, Invite
        // 5, GDPR 6, comfort 7 and the box 8. A new dialog must join this list, or it stays
        // outside this order.
        for (GameObject* go : roots)
            if (go) go->SetSiblingIndex(at);
    }
    return built;
}

}  // namespace game
