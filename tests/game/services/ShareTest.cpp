// Sharing: the finished frame written as the one screenshot file and handed to the share sheet; the
// desktop's share panel (picture, copy text, open folder, close); a screenshot that cannot be written.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Clipboard.h"
#include "engine/platform/FolderOpener.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameLoop.h"
#include "engine/sdk/FakeShareSheet.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/NativeShareManager.h"
#include "game/services/SharePanel.h"
#include "game/services/SharePanelSheet.h"
#include "game/ui/MessageBoxDialog.h"
#include "tests/game/ui/DialogFixture.h"
#include "tests/support/RecordingSystemServices.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// Adds real drawing to the dialog scene: a software device, a camera and the share manager.
// Screenshots are thus taken from pixels that were drawn, while the sheet that receives them is
// chosen by each test.
class Sharing : public DialogFixture {
protected:
    void SetUp() override {
        // The base goes first, since it builds the scene and the dialogs, among them the message
        // box that reports a failed share.
        DialogFixture::SetUp();
        device = engine::SdlRenderDevice::CreateSoftware(1280, 720);
        engine::RenderSystem::SetDevice(device.get());
        // Makes each stepped frame draw through the device, which is what a waiting screenshot
        // needs.
        engine::GameLoop::AddSystem(engine::FramePhase::Render, [] { engine::RenderSystem::DrawFrame(); });
        engine::GameObject* cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        manager = engine::GameObject::Create("Share")->AddComponent<NativeShareManager>();
        // The static share calls take no texts of their own, so these are the values the tests
        // expect to find in each request.
        manager->Subject = "Look";
        manager->ShareMessage = "Help me find them";
    }
    void TearDown() override {
        engine::ShareSheet::SetCurrent(nullptr);
        // RenderSystem was given only a plain pointer, so it has to let go before the fixture
        // destroys the device it owns.
        engine::RenderSystem::SetDevice(nullptr);
        DialogFixture::TearDown();
    }
    // Hands ownership to ShareSheet and returns a plain pointer for inspection, valid until
    // another sheet, or none, is made current.
    engine::FakeShareSheet* InstallFake() {
        auto fake = std::make_unique<engine::FakeShareSheet>();
        engine::FakeShareSheet* f = fake.get();
        engine::ShareSheet::SetCurrent(std::move(fake));
        return f;
    }
    // Gives the centre pixel of a 1280x720 picture from the bytes recorded with a share. They go
    // to a file of their own, so the shared screenshot is left untouched, and a default colour
    // comes back if they do not load as a PNG.
    static engine::Color Decoded(const std::vector<char>& bytes) {
        const std::string path = engine::DataFolder::Path() + "/decoded.png";
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        auto t = engine::Texture::LoadPng(path);
        return t ? t->GetPixel(640, 360) : engine::Color{};
    }

    std::unique_ptr<engine::SdlRenderDevice> device;
    engine::Camera* camera = nullptr;
    NativeShareManager* manager = nullptr;
};

TEST_F(Sharing, EachScreenshotShareReplacesTheOneFileWithTheFrameOfThatMoment) {
    engine::FakeShareSheet* sheet = InstallFake();
    // The fixture's picture is fully transparent and no dialog is open, so the camera's background
    // is what the centre pixel shows.
    camera->backgroundColor = {1, 0, 0, 1};
    NativeShareManager::TakeSSAndShare();
    EXPECT_TRUE(sheet->shares.empty()) << "the frame is read once it has been drawn";
    Frame();
    ASSERT_EQ(sheet->shares.size(), 1u);
    // Copied because the second share adds to the same list, and the path is compared again after
    // that.
    const engine::ShareRequest first = sheet->shares[0].request;
    EXPECT_EQ(first.Subject, "Look");
    EXPECT_EQ(first.Text, "Help me find them");
    EXPECT_EQ(fs::path(first.FilePath).filename(), "shared img.png");
    EXPECT_EQ(Decoded(sheet->shares[0].file), engine::Color(1, 0, 0, 1));
    auto t = engine::Texture::LoadPng(first.FilePath);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 1280);
    EXPECT_EQ(t->height(), 720);
    EXPECT_TRUE(t->isOpaque());

    // Only the player may read the folder and the picture.
    struct stat folder {
    }, file{};
    ASSERT_EQ(stat(fs::path(first.FilePath).parent_path().c_str(), &folder), 0);
    ASSERT_EQ(stat(first.FilePath.c_str(), &file), 0);
    // The mask drops the file type bits of st_mode and leaves the permissions: 0700 is full access
    // for the owner alone, 0600 reading and writing for the owner alone.
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    EXPECT_EQ(file.st_mode & 0777, 0600u);

    // Ends the first share before the next one is asked for.
    sheet->Close();
    camera->backgroundColor = {0, 0, 1, 1};
    NativeShareManager::TakeSSAndShare();
    Frame();
    ASSERT_EQ(sheet->shares.size(), 2u);
    // The path stays the same while the recorded bytes turn from red to blue: the file was
    // replaced, not added to.
    EXPECT_EQ(sheet->shares[1].request.FilePath, first.FilePath);
    EXPECT_EQ(Decoded(sheet->shares[1].file), engine::Color(0, 0, 1, 1));
}

TEST_F(Sharing, ATextShareOpensTheSheetAFrameLaterWithoutAFile) {
    engine::FakeShareSheet* sheet = InstallFake();
    // Nothing has to be drawn for a text, yet the sheet still opens only with the next frame. The
    // empty path in the request is what marks a share without a file.
    NativeShareManager::ShareMessageOnly();
    EXPECT_TRUE(sheet->shares.empty());
    Frame();
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].request.Text, "Help me find them");
    EXPECT_TRUE(sheet->shares[0].request.FilePath.empty());
}

TEST_F(Sharing, TheDesktopPanelShowsThePictureCopiesTheTextAndOpensItsFolder) {
    // The game's own panel takes the place of the fake here, and the recorder below catches the
    // folder opening so that the test can read it.
    engine::ShareSheet::SetCurrent(std::make_unique<SharePanelSheet>());
    testing_support::RecordingSystemServices system;
    const std::vector<std::string>& opened = system.opened();
    int closed = 0;
    // Adds 1 for shown and 100 for not shown, so a final value of 1 proves both that the callback
    // ran once and that it was told true. A second call would give 2 or 101.
    NativeShareManager::TakeSSAndShare([&](bool shown) { closed += shown ? 1 : 100; });
    // Long enough for the frame to be captured and the panel to finish opening, so that it accepts
    // the taps that follow.
    Seconds(0.5);
    SharePanel* panel = SharePanel::Instance();
    ASSERT_TRUE(panel && panel->IsVisible());
    ASSERT_TRUE(panel->Picture->sprite);
    EXPECT_EQ(panel->Picture->sprite->texture()->width(), 1280);

    TapOn(engine::GameObject::Find("CopyTextButton"));
    // Subject and message are joined by a line break into one text.
    EXPECT_EQ(engine::Clipboard::GetText(), "Look\nHelp me find them");
    TapOn(engine::GameObject::Find("OpenFolderButton"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              engine::FolderOpener::FileUrl(fs::canonical(engine::DataFolder::CachePath()).string()));

    EXPECT_EQ(picture->presses, 0) << "the panel takes every press";
    TapOn(engine::GameObject::Find("CloseButton"));
    EXPECT_EQ(closed, 0) << "told at the end of the close";
    Seconds(0.5);
    EXPECT_FALSE(panel->IsVisible());
    EXPECT_EQ(closed, 1);
}

TEST_F(Sharing, AScreenshotThatCannotBeWrittenIsLoggedAndThePlayerTold) {
    engine::FakeShareSheet* sheet = InstallFake();
    // Something other than the game's own folder stands where the cache goes.
    testing_support::TempDir elsewhere;
    // The cache folder is swapped for a link to a folder outside the data folder. Writing through
    // it would succeed, so the share has to refuse the link itself; the check that the outside
    // folder is still empty proves that it did.
    fs::remove_all(fs::path(engine::DataFolder::Path()) / "cache");
    fs::create_directory_symlink(elsewhere.path(), fs::path(engine::DataFolder::Path()) / "cache");
    // Starts as true so that the false at the end can only come from the callback.
    bool told = true;
    NativeShareManager::TakeSSAndShare([&](bool shown) { told = shown; });
    Seconds(0.5);
    EXPECT_TRUE(sheet->shares.empty());
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    EXPECT_TRUE(h.log().ContainsFragment(engine::LogLevel::Error,
                                         "Nothing was shared: the screenshot was not written"));
    MessageBoxDialog* box = MessageBoxDialog::Instance();
    ASSERT_TRUE(box && box->IsVisible());
    EXPECT_EQ(box->Message->text(), Localization::Get(StringName::ShareFailed));
    // Closes the box by its handler instead of a tap; the half second after it lets the close
    // finish before the outcome is read.
    box->OnOK();
    Seconds(0.5);
    EXPECT_FALSE(told);
}

}  // namespace
