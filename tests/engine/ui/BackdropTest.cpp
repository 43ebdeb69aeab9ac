// A frozen modal layer draws a still of what lies below its veil: the same pixels as a live frame, later
// changes below it unseen until the still is dropped, everything above it live.

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/ui/Backdrop.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

class BackdropFrames : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        device = SdlRenderDevice::CreateSoftware(800, 600);
        GameObject* cam = GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1.f};
        behind = AddImage("behind", {-200, 0}, {100, 100});
        behind->color = {0, 1, 0, 1};
        veil = AddImage("veil", {0, 0}, {800, 600});
        veil->color = {0, 0, 0, 0.5f};
        backdrop = veil->gameObject()->AddComponent<Backdrop>();
        panel = AddImage("panel", {200, 0}, {100, 100});
        panel->color = {1, 1, 0, 1};
    }
    std::shared_ptr<Texture> Frame() {
        RenderSystem::DrawFrame(*device);
        return device->ReadPixels();
    }
    std::unique_ptr<SdlRenderDevice> device;
    Camera* camera = nullptr;
    Image *behind = nullptr, *veil = nullptr, *panel = nullptr;
    Backdrop* backdrop = nullptr;
};

TEST_F(BackdropFrames, AFrozenLayerRedrawsTheSameFrameFromItsStill) {
    Frame();  // the cameras have stood still for a frame
    auto live = Frame();
    backdrop->SetFreeze(true);
    auto taking = Frame();
    ASSERT_TRUE(backdrop->HasStill());
    auto still = Frame();
    EXPECT_EQ(taking->pixels(), live->pixels());
    EXPECT_EQ(still->pixels(), live->pixels());

    behind->color = {0, 0, 1, 1};  // below the veil: unseen while frozen
    panel->color = {1, 0, 1, 1};   // above it: drawn live
    auto frozen = Frame();
    EXPECT_EQ(frozen->GetPixel(200, 300), live->GetPixel(200, 300));
    EXPECT_EQ(frozen->GetPixel(600, 300), Color(1, 0, 1, 1));

    Backdrop::Invalidate();
    auto after = Frame();
    EXPECT_NE(after->GetPixel(200, 300), live->GetPixel(200, 300)) << "a dropped still shows the change";
    EXPECT_TRUE(backdrop->HasStill()) << "and a new one is taken in the same frame";
}

TEST_F(BackdropFrames, AMovingCameraOrTheEndOfTheFreezeDrawsLive) {
    Frame();
    backdrop->SetFreeze(true);
    Frame();
    ASSERT_TRUE(backdrop->HasStill());
    camera->transform().SetPosition({5, 0, -10});
    Frame();
    EXPECT_FALSE(backdrop->HasStill()) << "no still while the cameras move";
    Frame();
    EXPECT_TRUE(backdrop->HasStill()) << "one frame after they stop";

    backdrop->SetFreeze(false);
    behind->color = {0, 0, 1, 1};
    EXPECT_FALSE(backdrop->HasStill());
    auto live = Frame();
    EXPECT_GT(live->GetPixel(200, 300).b, 0.4f);
    EXPECT_LT(live->GetPixel(200, 300).g, 0.1f);
}
