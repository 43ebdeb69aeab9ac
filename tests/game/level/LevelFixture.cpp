/*
 * Assembles a level from plain group descriptions, with no level file involved. BuildLevel puts
 * the registry, its canvas and the effects read from the source tree's assets into one scene, then
 * has MakeWorld create one or two pictures from the same descriptions. MakeWorld gives each group
 * its layers and, through MaskFromRows, its hit data. The rendered layers share the one white
 * square made in the constructor. EnableBoth uses the pictures, so BuildLevel must have run first.
 */
#include "tests/game/level/LevelFixture.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelHooks.h"
#include "game/level/LocationEffects.h"

namespace level_test {

// The first row sets the width, so no other row may be shorter. No rows give width 0 and an empty
// mask.
game::BitArrayN MaskFromRows(const std::vector<std::string>& rows, int& width) {
    width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
    const int height = static_cast<int>(rows.size());
    game::BitArrayN bits(width * height);
    for (int r = 0; r < height; ++r) {
        // Row 0 of the mask is the last string. With rows "#." and "..", the '#' is read at r = 1,
        // c = 0 and sets bit 0 + 2 * 1 = 2.
        const std::string& line = rows[static_cast<std::size_t>(height - 1 - r)];
        for (int c = 0; c < width; ++c) bits.Set(c + width * r, line[static_cast<std::size_t>(c)] == '#');
    }
    return bits;
}

// The screen and the hooks are static state, so each test starts by undoing what an earlier one
// set.
LevelFixture::LevelFixture() {
    engine::Screen::Reset();
    game::LevelHooks::Reset();
    auto texture = std::make_shared<engine::Texture>(8, 8, engine::Color::White());
    sprite = engine::Sprite::Create(texture, {0.5f, 0.5f}, 1.f, "square");
}

LevelFixture::~LevelFixture() {
    game::LevelHooks::Reset();
}

game::HogWorld* LevelFixture::MakeWorld(const char* name, int layer, const std::vector<GroupDef>& groups) {
    engine::GameObject* cameraGO = engine::GameObject::Create(std::string("Camera") + name);
    cameraGO->transform().SetPosition({0.f, 0.f, -10.f});
    auto* camera = cameraGO->AddComponent<engine::Camera>();
    // Half of the 720-pixel screen height, so one world unit covers one pixel and Screen() needs
    // only an offset.
    camera->orthographicSize = 360.f;

    engine::GameObject* root = engine::GameObject::Create(name);
    auto* hogWorld = root->AddComponent<game::HogWorld>();
    hogWorld->CameraWorld = camera;
    for (const auto& def : groups) {
        engine::GameObject* go = engine::GameObject::Create(def.name, root);
        auto* group = go->AddComponent<game::HogGroup>();
        group->Init(def.type, 1, 0, def.id.empty() ? def.name : def.id);
        for (auto type : def.layers) {
            engine::GameObject* layerGO =
                engine::GameObject::Create(def.name + "_" + PhotoshopHog::ToString(type), go);
            layerGO->transform().SetPosition({def.rect.center().x, def.rect.center().y, 0.f});
            if (type != PhotoshopHog::LayerType::Mask) layerGO->AddComponent<engine::SpriteRenderer>(sprite);
            group->AddLayer(type, layerGO, def.name);
        }
        if (def.collision != PhotoshopHog::CollisionType::None) {
            int width = 0;
            game::BitArrayN mask = MaskFromRows(def.rows, width);
            group->SetHitData(def.collision, mask, width, def.rect);
        }
        hogWorld->Groups.push_back(group);
    }
    // Comes after the loop because the recursion reaches only objects that are already attached.
    root->SetLayerRecursively(layer);
    return hogWorld;
}

void LevelFixture::BuildLevel(const std::vector<GroupDef>& groups, bool second) {
    harness.BuildScene("Level", [&](engine::Scene&) {
        engine::GameObject* location = engine::GameObject::Create("LocationAPI");
        registry = location->AddComponent<game::LocationAPI>();
        engine::GameObject* canvasGO = engine::GameObject::Create("Canvas", location);
        registry->CanvasRect = canvasGO->AddComponent<engine::RectTransform>();
        canvasGO->AddComponent<engine::Canvas>();
        std::string error;
        auto effects =
            game::LocationEffects::Load(std::string(DIFFGAME_SOURCE_DIR) + "/assets/levels/common", error);
        ASSERT_TRUE(effects) << error;
        effects->Apply(location, *registry);
        world = MakeWorld("World", 0, groups);
        if (second) world2 = MakeWorld("World2", 8, groups);
    });
}

void LevelFixture::EnableBoth(const std::string& key) {
    world->EnableCollision(key);
    // There is no second picture when BuildLevel was called with second = false.
    if (world2) world2->EnableCollision(key);
}

}  // namespace level_test
