/*
 * Builds the start-up, cleanup and level scenes, and connects the play code to the ads, shop,
 * profile and launch code through static hooks. RegisterGameScenes sets the hooks and registers
 * the builders, so it has to run before any of these scenes is loaded. Start-up creates the
 * lasting services through BuildServices. From then on a level's result dialog stores the next
 * level in GameOptions and asks GameAPI to load the level scene, where BuildHog reads it back.
 */
#include "game/scenes/GameScenes.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioPlayers.h"
#include "game/common/BuildSettings.h"
#include "game/common/GameOptions.h"
#include "game/common/Globals.h"
#include "game/common/SceneName.h"
#include "game/dialogs/PauseDialog.h"
#include "game/flow/CleanupLoader.h"
#include "game/flow/ConsentManager.h"
#include "game/flow/DebugPanel.h"
#include "game/flow/FPSDisplay.h"
#include "game/flow/GameAPI.h"
#include "game/flow/HelperManager.h"
#include "game/flow/Loader.h"
#include "game/flow/LoadingIndicator.h"
#include "game/level/LevelHooks.h"
#include "game/level/LocationAPI.h"
#include "game/localization/Localization.h"
#include "game/monetisation/AdsManager.h"
#include "game/monetisation/ShopDialog.h"
#include "game/play/FlashlightPlay.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/LevelPlay.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayScreen.h"
#include "game/play/ResultDialog.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/scenes/LoaderScreen.h"
#include "game/scenes/SaveNoticeMessage.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/DontDestroy.h"
#include "game/services/FacebookManager.h"
#include "game/services/LocalNotificationManager.h"
#include "game/services/NativeShareManager.h"
#include "game/ui/MessageBoxDialog.h"

namespace game {

namespace {

// Start-up can be entered again, for example when a level is opened without a loaded profile.
// BuildServices then finds its services in place and adds nothing.
void BuildLoader(engine::Scene& scene) {
    BuildServices(scene);
    // The text table comes before every label.
    Localization::AddTo(scene);
    engine::GameObject* root = scene.CreateRoot("Loader");
    // The consent manager first: start-up hands consent to it as soon as it is enabled.
    root->AddComponent<ConsentManager>();
    root->AddComponent<Loader>();
    BuildLoaderScreen(scene);
    // Effects, music and vibration, made once and kept for the whole run.
    AudioPlayers::Create();
}

// An empty stage in the game's background colour with the spinner, while the last level is freed and
// the next one loads.
void BuildCleanupLoader(engine::Scene& scene) {
    // This scene holds no level, so it brings its own camera to paint the background.
    engine::GameObject* camObj = scene.CreateRoot("CleanupCamera");
    camObj->transform().SetLocalPosition({0.f, 0.f, -10.f});
    camObj->AddComponent<engine::Camera>()->backgroundColor = Globals::BackColor;
    engine::GameObject* canvasObj = scene.CreateRoot("CleanupCanvas");
    engine::RectTransform::GetOrAdd(canvasObj);
    auto* canvas = canvasObj->AddComponent<engine::Canvas>();
    // A match value of 1 scales by height alone. In a window 1440 pixels high one layout unit is
    // 1440 / 1080 = 1.33 pixels, whatever the width, so the spinner keeps its proportion to the
    // height on wide and narrow screens alike.
    canvas->scaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvas->matchWidthOrHeight = 1.f;
    LoadingIndicator::Create(canvasObj, 84.f);
    scene.CreateRoot("CleanupLoader")->AddComponent<CleanupLoader>();
}

// Development builds: the debug panel (F12, or a pointer held still) and the frame-rate overlay.
void AddDevelopmentHelpers(engine::Scene& scene, LevelPlay& play) {
    engine::Camera* camera = play.Registry ? play.Registry->CameraWorld.Get() : nullptr;
    engine::GameObject* hud = nullptr;
    if (engine::Canvas* canvas = play.ScreenCanvas.Get())
        hud = canvas->gameObject()->FindChild("GameDifferencesDialog/Hud");
    if (DebugPanel* panel = DebugPanel::Build(scene, camera, hud)) panel->keyOpens = true;
    // The overlay does not depend on the panel: it is added even when no panel could be built.
    scene.CreateRoot("FPSDisplay")->AddComponent<FPSDisplay>();
}

// Builds a level from the inside out: text table, play, shop, extras, then the differences screen
// and the result dialog. GameOptions must already name the level. GameFlow::RegisterScenes has a
// builder of its own for the same scene name, so a change to how levels are set up may be needed
// in both places.
void BuildHog(engine::Scene& scene) {
    const std::string& id = GameOptions::LocationSceneName();
    Localization::AddTo(scene);
    LevelPlay* play = PlayScreen::Build(scene, PlayScreen::LevelsFolder(), PlayScreen::CommonFolder(), id);
    // Everything below needs the play, so a level that fails to build leaves a scene with only the
    // text table and an error in the log.
    if (!play) {
        engine::Log::Error("Level <" + id + "> cannot be played");
        return;
    }
    // The shop goes on the canvas's dialog layer; without a canvas or that layer the level simply
    // has no shop.
    if (engine::Canvas* canvas = play->ScreenCanvas.Get())
        if (engine::GameObject* layer = canvas->gameObject()->FindChild("DialogLayer"))
            ShopDialog::BuildInPlace(layer);
    // The shop's settings button opens the options, drawn over the shop.
    ShopDialog::OpenSettings = [] {
        // Both dialogs are looked up at the time of the call and nothing is captured. The hook is
        // static and outlives this scene, so a stored pointer would dangle after the next level
        // loads.
        PauseDialog* options = PauseDialog::Instance();
        ShopDialog* shop = ShopDialog::Instance();
        if (!options) {
            engine::Log::Warning("PauseDialog not found");
            return;
        }
        // Later siblings are drawn over earlier ones, so the options take the place after the
        // shop: with the shop at index 3 they are sent to 4. Without a shop they stay where they
        // are.
        if (shop) options->gameObject()->SetSiblingIndex(shop->gameObject()->GetSiblingIndex() + 1);
        options->Show();
    };
    FlashlightPlay::AddTo(scene, *play);
    if (BuildSettings::IsDevelopmentBuild()) AddDevelopmentHelpers(scene, *play);
    // What start-up found wrong with the save, told once over the first level.
    scene.CreateRoot("SaveNotice")->AddComponent<SaveNoticeMessage>();
    // The differences screen (controller and HUD) over the play, and the result dialog its win opens.
    if (!PlayHud::Build(*play)) return;
    // The result dialog shares the shop's layer and is built only once the HUD exists. If the
    // canvas or the layer is missing, the function ends here and no next-level hook is set.
    engine::Canvas* canvas = play->ScreenCanvas.Get();
    engine::GameObject* layer = canvas ? canvas->gameObject()->FindChild("DialogLayer") : nullptr;
    ResultDialog* result = layer ? ResultDialog::Build(layer) : nullptr;
    if (!result) return;
    result->LevelCount = static_cast<int>(DataBase::MetagameConfig().Levels.size());
    // GameOptions must be set before LoadHog, because BuildHog takes the level from there. The
    // manager is checked first, so a failed launch leaves the current level's options unchanged.
    result->PlayLevel = [](int levelIndex) {
        GameAPI* api = GameAPI::Instance();
        if (!api) {
            engine::Log::Error("GameAPI::Instance is null; the next level cannot be launched");
            return;
        }
        GameOptions::SetupLevel(levelIndex);
        api->LoadHog();
    };
}

}  // namespace

// Creates the services that outlive scene changes, all on one object. DataBase::Instance serves as
// the mark that they exist: without this test each return to start-up would add a second set.
void BuildServices(engine::Scene& scene) {
    if (DataBase::Instance) return;
    engine::GameObject* services = scene.CreateRoot("Services");
    services->AddComponent<DontDestroy>();
    // The level list is assigned straight after DataBase is added, so it is in place before the
    // other services are created.
    services->AddComponent<DataBase>()->MetagameConfig_ = DataBase::SceneData();
    services->AddComponent<GameAPI>();
    services->AddComponent<HelperManager>();
    services->AddComponent<AnalyticsManager>();
    services->AddComponent<AppMetricaManager>();
    services->AddComponent<AppsFlyerManager>();
    services->AddComponent<FacebookManager>();
    services->AddComponent<LocalNotificationManager>();
    services->AddComponent<NativeShareManager>();
    services->AddComponent<AdsManager>();
}

// The rewarded video hook below turns one enum into the other by number. This stops the build if
// the numbers of these two placements drift apart; a placement added to both enums needs its own
// line here.
static_assert(static_cast<int>(GameDialog::AdsPlacement::get_hint) ==
                  static_cast<int>(AdsConfig::AdsPlacement::get_hint) &&
              static_cast<int>(GameDialog::AdsPlacement::shop) ==
                  static_cast<int>(AdsConfig::AdsPlacement::shop));

// The hooks are static members of the play code, which lets it use ads and the shop without
// including their headers. Each one looks up its manager when called, so they can be set before
// any service exists.
void RegisterGameScenes() {
    // The play screen's hint button asks the rewarded videos' manager.
    GameDialog::Ads.IsRewardedVideoReady = [] {
        const AdsManager* ads = AdsManager::Instance();
        // With no ads manager the answer is simply that no video is ready.
        return ads && ads->IsRewardedVideoReady();
    };
    GameDialog::DialogsOverPlay["ShopDialog"] = []() -> std::optional<GameDialog::OverPlayDialog> {
        ShopDialog* shop = ShopDialog::Instance();
        if (!shop) return std::nullopt;
        // The show function may be kept longer than the shop lives, so it holds a weak reference
        // and does nothing once the shop is gone. The two event addresses beside it are plain
        // pointers into the shop and are valid only while it exists.
        engine::WeakRef<ShopDialog> live(shop);
        return GameDialog::OverPlayDialog{&shop->BeforeClosedEvent, &shop->ClosedEvent, [live] {
                                              if (live) live->Show();
                                          }};
    };
    GameDialog::Ads.ShowRewardedVideo = [](GameDialog::AdsPlacement placement, std::function<void()> rewarded,
                                           std::function<void()> started, std::function<void()> ended,
                                           std::function<void(bool)> error) {
        AdsManager* ads = AdsManager::Instance();
        if (!ads) {
            engine::Log::Warning("AdsManager not found");
            // Without a manager only the error callback runs, so a caller waiting for an outcome
            // still gets one; `rewarded`, `started` and `ended` are not called.
            if (error) error(false);
            return;
        }
        // The cast keeps the number and changes only the type, which is why the enums are compared
        // at compile time above.
        ads->ShowRewardedVideo(static_cast<AdsConfig::AdsPlacement>(placement), std::move(rewarded),
                               std::move(started), std::move(ended), std::move(error));
    };
    // A level scene opened without a loaded profile goes back to start-up.
    LevelHooks::IsProfileLoaded = [] { return Profile::Instance() != nullptr; };
    // The update messages clear the level launch's flag.
    MessageBoxDialog::SetNeedShowUpdateDLG = [](bool value) {
        // The flag lives on the launch object. If that does not exist there is nowhere to store
        // the value, so it is dropped with a warning.
        if (GameAPI* api = GameAPI::Instance())
            api->NeedShowUpdateDLG = value;
        else
            engine::Log::Warning("No level launch holder: the update prompt flag is left as it is");
    };
    // Only the functions are stored here; a builder runs when its scene is loaded, and a level
    // scene is built afresh for each level.
    engine::SceneManager::Register(SceneName::Loader, BuildLoader);
    engine::SceneManager::Register(SceneName::CleanupLoader, BuildCleanupLoader);
    engine::SceneManager::Register(SceneName::Hog, BuildHog);
}

}  // namespace game
