// Every dialog of the gallery opens over a play scene without an error and takes input once open.

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/scene/GameLoop.h"
#include "game/common/GameOptions.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/localization/Localization.h"
#include "game/play/PlayScreen.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/scenes/DialogGallery.h"
#include "game/services/SharePanelSheet.h"
#include "game/ui/MessageBoxDialog.h"
#include "game/ui/UIManager.h"
#include "tests/game/ui/DialogFixture.h"

TEST_F(DialogFixture, EveryGalleryDialogOpensCleanly) {
    const auto names = game::DialogGallery::Names();
    ASSERT_FALSE(names.empty());
    // The play scene's dialogs over play, as the play screen builds them.
    BuildOnLayer = [](engine::GameObject* layer) { game::PlayDialogs::Build(layer); };
    // Drawn frames and the desktop's share sheet, as the game has them.
    auto device = engine::SdlRenderDevice::CreateSoftware(1280, 720);
    engine::RenderSystem::SetDevice(device.get());
    engine::GameLoop::AddSystem(engine::FramePhase::Render, [] { engine::RenderSystem::DrawFrame(); });
    engine::ShareSheet::SetCurrent(std::make_unique<game::SharePanelSheet>());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        TearDown();
        SetUp();
        h.log().Clear();
        ASSERT_TRUE(game::DialogGallery::Open(name, dialogs));
        Seconds(1.0);
        for (const auto& e : h.log().Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
    }
    engine::ShareSheet::SetCurrent(nullptr);
    engine::RenderSystem::SetDevice(nullptr);
}

// The way `diffgame --dialog` runs: the play screen of a real level with its own dialogs, the entry
// opened on its first frame.
TEST(Gallery, AnEntryOpensOnThePlayScreensOwnDialogs) {
    testing_support::Harness h;
    engine::Screen::SetSize(1280, 720);
    game::MetagameConfig config;
    ASSERT_TRUE(config.LoadSceneData(game::DataBase::SceneDataPath()));
    const game::LevelConfig& level = config.Levels.front();
    game::GameOptions::Set(0, level.Config, level.LocationID);
    h.BuildScene("Hog", [&](engine::Scene& scene) {
        game::Localization::AddTo(scene);
        ASSERT_TRUE(game::PlayScreen::Build(scene, game::PlayScreen::LevelsFolder(),
                                            game::PlayScreen::CommonFolder(), level.LocationID));
        engine::GameObject::Create("Gallery")->AddComponent<game::DialogGalleryOpener>()->Entry = "Update";
    });
    h.StepSeconds(0.5);
    ASSERT_NE(game::MessageBoxDialog::Instance(), nullptr);
    EXPECT_TRUE(game::MessageBoxDialog::Instance()->IsVisible());
    EXPECT_EQ(h.log().Count(engine::LogLevel::Error), 0);
    game::GameOptions::Reset();
    engine::Screen::Reset();
}
