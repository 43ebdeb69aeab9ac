#include "game/play/ResultCelebration.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/AssetFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/ParticleAnimationComponent.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vector2;

// A joint: an empty element the clips turn, scale or move; its drawn parts hang from it.
GameObject* Joint(const std::string& name, GameObject* parent, Vector2 at, float degrees = 0.f) {
    GameObject* joint = UiKit::Centred(name, parent, {0.f, 0.f}, at)->gameObject();
    joint->transform().SetLocalRotationZ(degrees);
    return joint;
}

// A part's sprite on its joint, `centre` from the joint; mirrored parts are the same sprite flipped.
void Part(const UiKit& kit, GameObject* joint, const std::string& name, const std::string& sprite,
          Vector2 centre, bool mirrored = false) {
    engine::Image* image = kit.Icon(joint, name, sprite, centre);
    if (mirrored) image->transform().SetLocalScale({-1.f, 1.f, 1.f});
}

// The confetti colours: the kit's warm yellow and four bright companions.
constexpr engine::Color kConfetti[] = {{1.f, 0.82f, 0.25f, 1.f},
                                       {1.f, 0.36f, 0.48f, 1.f},
                                       {0.3f, 0.79f, 0.94f, 1.f},
                                       {0.48f, 0.83f, 0.54f, 1.f},
                                       {0.7f, 0.53f, 1.f, 1.f}};

}  // namespace

std::shared_ptr<engine::SkeletonData> ResultCelebration::RabbitClips() {
    static const std::shared_ptr<engine::SkeletonData> clips =
        engine::SkeletonData::LoadFile(engine::AssetFolder::Path() + "/ui/clips/rabbit.skeleton.json");
    return clips;
}

engine::SkeletonAnimation* ResultCelebration::BuildRabbit(const UiKit& kit, GameObject* parent, Vector2 feet,
                                                          float scale) {
    GameObject* rabbit = Joint("Rabbit", parent, feet);
    rabbit->transform().SetLocalScale({scale, scale, 1.f});
    // Drawn back to front: body, head with the ears behind the face, then the raised arms.
    GameObject* hop = Joint("Hop", rabbit, {});
    Part(kit, hop, "Body", "rabbit_body", {0.f, 95.f});
    GameObject* head = Joint("Head", hop, {0.f, 160.f});
    Part(kit, Joint("EarL", head, {-44.f, 120.f}, 14.f), "Ear", "rabbit_ear", {0.f, 78.f});
    Part(kit, Joint("EarR", head, {44.f, 120.f}, -14.f), "Ear", "rabbit_ear", {0.f, 78.f}, true);
    Part(kit, head, "Face", "rabbit_head", {0.f, 74.f});
    Part(kit, Joint("ArmL", hop, {-64.f, 122.f}, 38.f), "Arm", "rabbit_arm", {0.f, 52.f});
    Part(kit, Joint("ArmR", hop, {64.f, 122.f}, -38.f), "Arm", "rabbit_arm", {0.f, 52.f}, true);
    auto* skeleton = rabbit->AddComponent<engine::SkeletonAnimation>();
    skeleton->Data = RabbitClips();
    return skeleton;
}

ParticleAnimationComponent* ResultCelebration::BuildConfetti(const UiKit& kit, GameObject* parent,
                                                             Vector2 at) {
    GameObject* root = Joint("Confetti", parent, at);
    // The root system emits nothing itself; playing it plays one system per colour below it.
    auto* all = root->AddComponent<engine::ParticleSystem>();
    all->Count = 0;
    all->PlayOnAwake = false;
    int n = 0;
    for (const engine::Color& colour : kConfetti) {
        GameObject* go = Joint("Colour" + std::to_string(++n), root, {});
        engine::Image* piece = kit.Icon(go, "Piece", "confetti");
        piece->color = colour;
        auto* system = go->AddComponent<engine::ParticleSystem>();
        system->Template = piece->gameObject();
        system->PlayOnAwake = false;
        system->Count = ConfettiPerColour;
        system->Duration = 0.12f;
        system->Lifetime = 3.2f;
        system->Speed = 1250.f;
        system->SpeedVariation = 0.55f;
        system->Direction = 90.f;
        system->Spread = 150.f;
        system->Gravity = 1300.f;
        system->Drag = 1.4f;
        system->Spin = 420.f;
        system->StartScale = 1.1f;
        system->EndScale = 0.8f;
        system->StartColor = colour;
        system->Fade = false;  // pieces fall out of sight rather than fade
        piece->gameObject()->SetActive(false);
    }
    auto* cleanup = root->AddComponent<ParticleAnimationComponent>();
    cleanup->ParticleSystem = all;
    return cleanup;
}

}  // namespace game
