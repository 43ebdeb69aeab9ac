/*
 * Holds one table of gallery entries, each a name and a function that opens a dialog. Run checks
 * the name against the table, starts a level preview, and puts a DialogGalleryOpener into its
 * scene. The opener's Start then fetches the play scene's dialogs if it was given none and calls
 * the entry through Open. Register, Names, Has and Open work on that same table, so an entry must
 * be registered before Run is called for its name to be accepted.
 */
#include "game/scenes/DialogGallery.h"

#include <cstdio>
#include <map>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dialogs/ExitDialog.h"
#include "game/dialogs/GDPRDialog.h"
#include "game/dialogs/InviteDialog.h"
#include "game/dialogs/PauseDialog.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/dialogs/RateUsDialog.h"
#include "game/localization/Localization.h"
#include "game/monetisation/ShopDialog.h"
#include "game/monetisation/SponsorBreak.h"
#include "game/play/ResultDialog.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/scenes/LevelPreview.h"
#include "game/services/NativeShareManager.h"
#include "game/ui/BlackDialog.h"
#include "game/ui/BlockDialog.h"
#include "game/ui/ComfortDialog.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

// Every piece of the UI art kit on one panel, for designers: the buttons at rest and pressed, the icons.
void ShowArtKit(engine::GameObject* layer) {
    // The kit is fetched for a canvas, so the layer has to sit under one; otherwise nothing is
    // built.
    const engine::Canvas* canvas = layer->GetComponentInParent<engine::Canvas>();
    if (!canvas) return;
    const std::shared_ptr<UiKit> kit = UiKit::ForCanvas(*canvas);
    engine::GameObject* root = UiKit::Stretched("ArtKit", layer)->gameObject();
    // The root covers the layer with the dim colour, and the panel is made its child so that the
    // panel is drawn on top of the dimming.
    root->AddComponent<engine::Image>()->color = UiKit::Dim;
    engine::RectTransform* panel = UiKit::Centred("Panel", root, {1500.f, 860.f});
    kit->SlicedImage(panel, "panel", {1.f, 0.97f, 0.91f, 1.f});
    engine::GameObject* p = panel->gameObject();
    const struct {
        UiKit::ButtonStyle style;
        const char* caption;
    } buttons[] = {{UiKit::ButtonStyle::Primary, "Primary"}, {UiKit::ButtonStyle::Secondary, "Secondary"}};
    // The two live buttons stand at x = -540 and -180. The pressed pictures below go on with the
    // same step at 180 and 540, which makes one row of four with 60 units between neighbours (step
    // 360, width 300).
    for (int i = 0; i < 2; ++i) {
        engine::Text* caption = nullptr;
        kit->Button(p, buttons[i].caption, buttons[i].style, {300.f, 118.f}, {-540.f + i * 360.f, 290.f}, {},
                    &caption);
        // The button hands back its label through the last argument, and the text is set on that
        // label here.
        caption->SetText(buttons[i].caption);
    }
    const char* pressed[] = {"button_primary_pressed", "button_secondary_pressed"};
    // The pressed look is drawn as plain images rather than buttons, so it stays visible with no
    // pointer held on it.
    for (int i = 0; i < 2; ++i) {
        engine::RectTransform* rt = UiKit::Centred(pressed[i], p, {300.f, 118.f}, {180.f + i * 360.f, 290.f});
        kit->SlicedImage(rt, pressed[i], {0.5f, 0.5f, 0.5f, 1.f});
    }
    kit->Button(p, "Round", UiKit::ButtonStyle::Round, kit->NativeSize("button_round"), {-300.f, -300.f}, {},
                nullptr, "icon_settings");
    const char* icons[] = {"icon_hint",  "icon_video_hint", "icon_pause",     "icon_settings",
                           "icon_shop",  "icon_share",      "icon_invite",    "icon_rate",
                           "icon_sound", "icon_music",      "icon_haptics",   "icon_language",
                           "icon_play",  "icon_next",       "icon_star_full", "icon_star_empty",
                           "icon_lock",  "badge",           "button_close",   "spinner"};
    // Lays the icons out in two rows of ten: the remainder gives the column and the first ten take
    // the upper row. For i = 13 the column is 3, so x = -612 + 3 * 136 = -204 and y = -80. Columns
    // run from -612 to 612, centred on the panel. The bound 20 must match the length of `icons`: a
    // larger one would read past the array.
    for (int i = 0; i < 20; ++i) {
        const float x = -612.f + (i % 10) * 136.f, y = i < 10 ? 110.f : -80.f;
        // Cells are 128 wide on a step of 136, which leaves 8 units between them. Each icon is
        // made a child of its cell, so it takes its place from the cell and not from the panel.
        engine::RectTransform* back =
            UiKit::Centred(std::string(icons[i]) + "_back", p, {128.f, 150.f}, {x, y});
        kit->SlicedImage(back, "panel_inset", {0.96f, 0.89f, 0.75f, 1.f});
        kit->Icon(back->gameObject(), icons[i], icons[i]);
    }
    engine::RectTransform* header = UiKit::Centred("Header", p, {700.f, 112.f}, {0.f, 420.f});
    kit->SlicedImage(header, "panel_header", {0.97f, 0.65f, 0.19f, 1.f});
    UiKit::Label(header->gameObject(), "Title", {640.f, 80.f}, {0.f, 6.f}, 50.f, UiKit::Ink, true)
        ->SetText("Art kit");
    kit->Icon(p, "Update", "update", {0.f, -290.f});
}

// Opens a dialog the play scene already holds.
void ShowLive(Dialog* dialog, const char* name) {
    // A play scene may lack the dialog, in which case its instance is null; that is reported in
    // the log by name instead of being dereferenced.
    if (dialog)
        dialog->Show();
    else
        engine::Log::Error(std::string(name) + " not found");
}

// The table is a function-local static, filled with the built-in entries on the first call.
// Another file can therefore call Register even while statics are still being initialised, with no
// dependence on their order. It is returned by reference, so what Register writes stays for the
// rest of the run.
std::map<std::string, DialogGallery::Opener>& Entries() {
    static std::map<std::string, DialogGallery::Opener> entries = [] {
        std::map<std::string, DialogGallery::Opener> e;
        // Entries that use `d` ask its reference for the dialog at the moment of opening and do
        // nothing when it is gone. Open still returns true then.
        e["MessageBox"] = [](const GameDialogs::Built& d) {
            if (MessageBoxDialog* box = d.MessageBox.Get())
                box->Show(Localization::Get(StringName::ErrorTitle), Localization::Get(StringName::Ok),
                          Localization::Get(StringName::VideoNoRewardMessage), {}, false);
        };
        // This entry and the next go through static calls, so the dialogs passed in play no part.
        e["NoVideo"] = [](const GameDialogs::Built&) { MessageBoxDialog::ShowNoVideo({}); };
        e["SkipVideo"] = [](const GameDialogs::Built&) { MessageBoxDialog::ShowSkipVideo({}); };
        e["Update"] = [](const GameDialogs::Built& d) {
            if (MessageBoxDialog* box = d.MessageBox.Get()) box->ShowUpdate({});
        };
        e["ForceUpdate"] = [](const GameDialogs::Built& d) {
            if (MessageBoxDialog* box = d.MessageBox.Get()) box->ShowForceUpdate({});
        };
        e["PauseCover"] = [](const GameDialogs::Built& d) {
            if (BlockDialog* block = d.Block.Get()) block->ShowPause();
        };
        e["TutorialCover"] = [](const GameDialogs::Built& d) {
            if (BlockDialog* block = d.Block.Get()) block->ShowTutorial();
        };
        // No entry lifts this block again: the loader stays up for as long as the gallery shows
        // it.
        e["Loader"] = [](const GameDialogs::Built&) { UIManager::Block(true); };
        e["ArtKit"] = [](const GameDialogs::Built& d) {
            if (engine::GameObject* layer = d.Layer.Get()) ShowArtKit(layer);
        };
        e["Result"] = [](const GameDialogs::Built& d) {
            engine::GameObject* layer = d.Layer.Get();
            ResultDialog* dialog = layer ? ResultDialog::Build(layer) : nullptr;
            if (!dialog) return;
            // The fields are set before Show, so the dialog already has them when it opens.
            dialog->LevelCount = static_cast<int>(DataBase::SceneData().Levels.size());
            dialog->RecordProgress = false;  // a look at the dialog, not a win
            dialog->Show();
        };
        // The play scene's own dialogs over play; the intro panel is built for its look.
        e["Pause"] = [](const GameDialogs::Built&) { ShowLive(PauseDialog::Instance(), "PauseDialog"); };
        // Like Pause, these take the class's own instance and ignore the dialogs passed in;
        // ShowLive logs an error if there is none.
        e["Exit"] = [](const GameDialogs::Built&) { ShowLive(ExitDialog::Instance(), "ExitDialog"); };
        e["RateUs"] = [](const GameDialogs::Built&) { ShowLive(RateUsDialog::Instance(), "RateUsDialog"); };
        e["Invite"] = [](const GameDialogs::Built&) { ShowLive(InviteDialog::Instance(), "InviteDialog"); };
        e["GDPR"] = [](const GameDialogs::Built&) { ShowLive(GDPRDialog::Instance(), "GDPRDialog"); };
        e["Start"] = [](const GameDialogs::Built& d) {
            if (engine::GameObject* layer = d.Layer.Get()) PlayDialogs::BuildStart(layer);
        };
        // The share panel on a picture of the level under it, and on a text alone.
        auto share = [](bool picture) {
            NativeShareManager* manager = NativeShareManager::Instance();
            // A scene built without the game's services has no share manager, so one is made on
            // the spot.
            if (!manager)
                manager =
                    engine::GameObject::Create("NativeShareManager")->AddComponent<NativeShareManager>();
            // The texts go onto the manager first, because the two share calls below take no
            // arguments and have no other way to receive them.
            manager->Subject = Localization::Get(StringName::FriendHelpSubject);
            manager->ShareMessage = Localization::Get(StringName::FriendHelpMessage);
            if (picture)
                NativeShareManager::TakeSSAndShare();
            else
                NativeShareManager::ShareMessageOnly();
        };
        // `share` is captured by copy: it is a local of the initialiser, and a reference to it
        // would dangle once the table is built.
        e["Share"] = [share](const GameDialogs::Built&) { share(true); };
        e["ShareText"] = [share](const GameDialogs::Built&) { share(false); };
        // The shop with the day's free hint waiting, and with its countdown running (a look only: the
        // profile in memory is changed, nothing is saved).
        e["Shop"] = [](const GameDialogs::Built& d) {
            engine::GameObject* layer = d.Layer.Get();
            if (ShopDialog* shop = layer ? ShopDialog::BuildInPlace(layer) : nullptr) {
                // The timer is changed before Show so that the shop opens in the wanted state:
                // zero for the waiting hint here, a positive value for the running countdown in
                // the next entry.
                Profile::Data().NextFreeHintTimer = 0;
                shop->Show();
            }
        };
        e["ShopCountdown"] = [](const GameDialogs::Built& d) {
            engine::GameObject* layer = d.Layer.Get();
            if (ShopDialog* shop = layer ? ShopDialog::BuildInPlace(layer) : nullptr) {
                Profile::Data().NextFreeHintTimer = 5400;
                shop->Show();
            }
        };
        e["Comfort"] = [](const GameDialogs::Built& d) {
            engine::GameObject* layer = d.Layer.Get();
            ComfortDialog* comfort = ComfortDialog::Instance();
            // An existing comfort dialog is reused, and one is built only when there is none and a
            // layer to hold it.
            if (!comfort && layer) comfort = ComfortDialog::BuildInPlace(layer);
            if (comfort) comfort->Show();
        };
        e["SponsorBreak"] = [](const GameDialogs::Built&) {
            // A look at the rewarded video's break: nothing is earned or reported.
            engine::DesktopAdMediation::Video video;
            // Only the unit id and the length are filled in; the other fields of the video keep
            // their defaults.
            video.AdUnitId = "gallery";
            video.Seconds = 12.f;
            SponsorBreak::Play(video);
        };
        e["BlackFade"] = [](const GameDialogs::Built& d) {
            if (BlackDialog* black = d.Black.Get()) black->Show(false, {}, 0.f);
        };
        return e;
    }();
    return entries;
}

}  // namespace

// Entries() adds the built-in entries before this assignment runs, so registering a built-in name
// replaces that entry instead of being overwritten by it later.
void DialogGallery::Register(const std::string& name, Opener open) {
    Entries()[name] = std::move(open);
}

std::vector<std::string> DialogGallery::Names() {
    std::vector<std::string> names;
    // The map is ordered by key, which is where the alphabetical order comes from: "Share" comes
    // before "ShareText". Case counts, with capitals ahead of small letters.
    for (const auto& [name, open] : Entries()) names.push_back(name);
    return names;
}

bool DialogGallery::Has(const std::string& name) {
    return Entries().count(name) > 0;
}

// The result tells whether the name was found and its function called, not whether a dialog
// appeared: an entry may find nothing to open and return quietly.
bool DialogGallery::Open(const std::string& name, const GameDialogs::Built& dialogs) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return false;
    it->second(dialogs);
    return true;
}

// The work waits for Start because Entry is assigned only after the component has been added; at
// creation it would still be empty.
void DialogGalleryOpener::Start() {
    // The designers' status line is not part of the play screen.
    if (engine::GameObject* status = engine::GameObject::Find("Status")) status->SetActive(false);
    // The play screen's own dialogs when none were given (they are live from their creation on).
    if (!Dialogs.Manager) Dialogs = GameDialogs::Live();
    // Run has already refused unknown names, so this catches an opener that was set up some other
    // way.
    if (!DialogGallery::Open(Entry, Dialogs)) engine::Log::Error("No dialog <" + Entry + "> in the gallery");
}

int DialogGallery::Run(const std::string& name, long long levelIndex, const engine::RunOptions& options) {
    // The name is checked before any level is loaded, so a mistyped one ends at once with a
    // message on stderr.
    if (!Has(name)) {
        std::fprintf(stderr, "diffgame: no dialog '%s' in the gallery (see --list-dialogs)\n", name.c_str());
        return 2;
    }
    // The name is captured by copy for the callback, which makes the opener once the preview hands
    // it a scene. Dialogs stays empty here, so Start takes the live ones.
    return LevelPreview::Run(levelIndex, "", options, LevelPreview::ShowEveryItem, [name](engine::Scene&) {
        auto* opener = engine::GameObject::Create("DialogGallery")->AddComponent<DialogGalleryOpener>();
        opener->Entry = name;
    });
}

}  // namespace game
