/*
 * Runs start-up in a direct part and a coroutine. Awake sets up the display, the random seed and
 * the ad handler; OnEnable loads the profile, starts the services and hands over to Loading.
 * Loading polls two flags, _AdsReady and _canLoadGame, which the callbacks raise, and gives up
 * waiting at the timeout. The profile has to be loaded before Loading runs, because the consent
 * answer, the time credit and the first-start record all work on it.
 */
#include "game/flow/Loader.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/device/SystemLanguage.h"
#include "engine/platform/Application.h"
#include "engine/render/Screen.h"
#include "engine/sdk/AdMediation.h"
#include "game/common/BuildSettings.h"
#include "game/common/Globals.h"
#include "game/flow/ConsentManager.h"
#include "game/flow/GameAPI.h"
#include "game/flow/HelperManager.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"

namespace game {

int Loader::SeedRandom() {
    // The optional itself is tested, not its value, so a seed of 0 is honoured.
    const int seed = SeedOverride ? *SeedOverride : engine::Random::EntropySeed();
    engine::Random::InitState(seed);
    return seed;
}

void Loader::Awake() {
    engine::Application::SetTargetFrameRate(60);
    Globals::ScreenAspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    Globals::WideScreen = Globals::ScreenAspect >= Globals::WideAspectRatio;
    if (StartFullScreen) engine::Screen::SetFullScreen(true);
    const int seed = SeedRandom();
    engine::Log::Info("Random seed " + std::to_string(seed) + " (--seed " + std::to_string(seed) +
                      " repeats it)");
    engine::AdMediation::Current().InitializedEvent.Add(this, &Loader::AdsInitializedHandler);
}

void Loader::AdsInitializedHandler() {
    // The rewarded videos' manager starts loading on the same notice.
    _AdsReady = true;
}

void Loader::OnEnable() {
    // A second enable would start a second Loading and launch a level twice.
    if (_Enabled) return;
    _Enabled = true;
    // The title time counts from here and includes the wait for services: after 1.2 s of waiting,
    // 0.3 s of the default 1.5 remains; after 2 s, none.
    _StartRealtime = engine::Time::RealtimeExact();
    FirebaseManager::CheckDependencies();
    Profile::Initialize();
    Profile::LoadProfile();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->Subscribe();
    engine::AdMediation& ads = engine::AdMediation::Current();
    // The flag starts false in each Loader, so an ad service that is already running has to be
    // asked directly.
    if (ads.isInitialized()) _AdsReady = true;  // a start-up scene entered again
    ads.SetSdkKey(BuildSettings::GetString("AdSdkKey"));
    ads.Init();
    if (FacebookManager* social = FacebookManager::Instance.Get()) social->Initialize();
    StartCoroutine(Loading());
}

// Either answer lets the game load; a refusal is stored and passed on just like an acceptance.
void Loader::ConsentConfirmed(bool given) {
    Profile::Data().GDPRAccepted = given;
    engine::AdMediation::Current().SetUserConsent(given);
    _canLoadGame = true;
}

engine::Coroutine Loader::Loading() {
    if (ConsentManager* consent = ConsentManager::Instance()) {
        // The answer can come after this Loader is destroyed; the weak reference then drops it.
        engine::WeakRef<Loader> self(this);
        consent->HandleConsent([self](bool given) {
            if (Loader* loader = self.Get()) loader->ConsentConfirmed(given);
        });
    } else {
        engine::Log::Warning("No consent manager; going on without consent");
        _canLoadGame = true;
    }

    // A service that does not answer holds start-up only so long; the question on screen does not count.
    double waited = 0.0;
    while (!_AdsReady || !_canLoadGame) {
        const ConsentManager* consent = ConsentManager::Instance();
        // Silent frames add up across the question: 3 s before it and 2 s after it reach the 5 s
        // limit, however long the player thinks.
        if (!consent || !consent->IsAsking()) waited += engine::Time::UnscaledDeltaTime();
        if (waited >= ServiceTimeout) {
            if (!_AdsReady) engine::Log::Warning("The ad service did not get ready; going on without ads");
            if (!_canLoadGame) {
                engine::Log::Warning("The consent manager did not answer; going on without consent");
                // Only the gate opens here. GDPRAccepted keeps its loaded value, and a late answer
                // is still stored while this Loader lives.
                _canLoadGame = true;
            }
            break;
        }
        co_await engine::WaitFrame();
    }
    engine::Log::Info(std::string("Start-up: ads ready ") + (_AdsReady ? "yes" : "no") + ", consent " +
                      (Profile::Data().GDPRAccepted ? "given" : "not given"));

    if (HelperManager* helper = HelperManager::Instance()) helper->UpdateLongTimers();
    if (AppsFlyerManager* attribution = AppsFlyerManager::Instance.Get();
        attribution && !attribution->Subscribed())
        attribution->SetSubscribed(true);
    // The flag reads the other way round: false means the first start is not recorded yet, and
    // HandleFirstStart sets it to true.
    if (!Profile::Data().IsFirstStart) HandleFirstStart();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) {
        analytics->LogGameStartEvent();
        analytics->LogTestSegmentEvent();
    }

    // A level asked for on the command line opens without the title's wait.
    while (GameAPI::StartLevel < 0 && engine::Time::RealtimeExact() - _StartRealtime < TitleSeconds)
        co_await engine::WaitFrame();
    if (GameAPI* api = GameAPI::Instance())
        api->OnPlay();
    else
        engine::Log::Error("GameAPI::Instance is null; no level can be launched");
}

void Loader::HandleFirstStart() {
    ProfileData& data = Profile::Data();
    const std::string language = engine::SystemLanguage::Name(engine::SystemLanguage::Current());
    data.Region = language;
    data.FirstLaunch = Globals::GetGlobalTime();
    CustomAnalytics::Log("first_start", "user_locale", language);
    AppMetricaManager::ReportUserProfileUpdate("region", language);
    data.IsFirstStart = true;
    // The starting hints are granted only here; without the database the profile keeps the number
    // it has.
    if (DataBase::Instance) data.FreeHint = DataBase::MetagameConfig().InitialFreeHints;
    Profile::Save(false);
}

}  // namespace game
