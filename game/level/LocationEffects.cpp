#include "game/level/LocationEffects.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipLoader.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonData.h"
#include "engine/core/TextFile.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/FoundManager.h"
#include "game/level/HintManager.h"
#include "game/level/ImageAnimationComponent.h"
#include "game/level/LocationAPI.h"
#include "game/level/SetSubTime.h"
#include "game/level/TutorialHintManager.h"
#include "game/level/TutorialZoomManager.h"

namespace game {

namespace {
using Json = nlohmann::json;

constexpr int kFoundMarkSortingOrder = 100000;  // above every layer of a picture
constexpr int kHintSortingOrder = 100010;       // above the found marks
constexpr int kPointerSortingOrder = 100020;    // above the hint effects
// Where the tap glove's sprite sits so that its fingertip (40, 8 of its 120 x 160 pixels) touches its
// pivot, and how far the glove turns so that it points down-left, coming in from the upper right.
constexpr engine::Vector2 kTapHandOffset{20.f, -68.f};
constexpr float kTapHandTurn = 152.f;
// Where the fingertip touches, from the pointer's origin: on the item, a little right of and below its
// centre. The first level's pointers are placed 10 right and 80 below their item, the zoom tutorial's on
// it. Touching the item from above keeps the glove on screen for items near the picture's bottom edge,
// where the tutorials' items lie.
constexpr engine::Vector2 kTapTouchFirstLevel{2.f, 66.f};
constexpr engine::Vector2 kTapTouchOnItem{12.f, -14.f};
// The pinch glove is drawn small; the whole pointer is shown at this scale (its clips scale around it).
constexpr float kPinchScale = 1.5f;

// One drawn part of an effect: a sprite on an object at a path under the effect (a path "A/B" makes
// A a plain pivot object the part's clip can move, rotate or scale).
struct Part {
    const char* path;
    const char* sprite;  // none: a pivot object only
    engine::Vector2 position;
    float rotation = 0.f;
    engine::Vector2 scale = {1.f, 1.f};
    float alpha = 1.f;  // before the first clip step
};

void AddParts(engine::GameObject* effect, const LocationEffects& fx, int sortingOrder,
              std::initializer_list<Part> parts) {
    for (const Part& part : parts) {
        engine::GameObject* parent = effect;
        std::string path = part.path;
        for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/')) {
            const std::string pivot = path.substr(0, slash);
            engine::GameObject* found = parent->FindChild(pivot);
            parent = found ? found : engine::GameObject::Create(pivot, parent);
            path = path.substr(slash + 1);
        }
        engine::GameObject* go = engine::GameObject::Create(path, parent);
        go->transform().SetLocalPosition({part.position.x, part.position.y, 0.f});
        go->transform().SetRotationZ(part.rotation);
        go->transform().SetLocalScale({part.scale.x, part.scale.y, 1.f});
        if (!part.sprite) continue;
        auto* renderer = go->AddComponent<engine::SpriteRenderer>(fx.Sprite(part.sprite));
        renderer->color.a = part.alpha;
        renderer->sortingOrder = sortingOrder++;
    }
}

engine::GameObject* MakeSkeletalEffect(const char* name, engine::GameObject* templates, float z,
                                       std::shared_ptr<engine::SkeletonData> data) {
    engine::GameObject* effect = engine::GameObject::Create(name, templates);
    effect->transform().SetLocalPosition({0.f, 0.f, z});
    effect->AddComponent<engine::SkeletonAnimation>()->Data = std::move(data);
    return effect;
}

bool IsBareFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// A file name field of effects.json; false with `error` set when it is missing or not a bare name.
bool FileField(const Json& root, const char* key, const std::string& source, std::string& out,
               std::string& error) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_string()) {
        error = source + ": " + key + ": expected a file name";
        return false;
    }
    out = it->get<std::string>();
    if (!IsBareFileName(out)) {
        error = source + ": " + key + ": must be a file name in the same folder";
        return false;
    }
    return true;
}

engine::BlendMode ParseBlend(const std::string& text, bool& ok) {
    ok = true;
    if (text == "Alpha") return engine::BlendMode::Alpha;
    if (text == "Additive") return engine::BlendMode::Additive;
    if (text == "Multiply") return engine::BlendMode::Multiply;
    if (text == "Opaque") return engine::BlendMode::Opaque;
    ok = false;
    return engine::BlendMode::Alpha;
}
}  // namespace

std::shared_ptr<engine::Sprite> LocationEffects::Sprite(const std::string& name) const {
    auto it = Sprites.find(name);
    return it == Sprites.end() ? nullptr : it->second;
}

std::optional<LocationEffects> LocationEffects::Load(const std::string& commonDir, std::string& error) {
    const std::string source = commonDir + "/effects.json";
    Json root;
    {
        const auto text = engine::TextFile::Read(source, engine::FileKinds::EffectsFile, error);
        if (!text) {
            error = source + ": " + error;
            return std::nullopt;
        }
        root = Json::parse(*text, nullptr, false);
    }
    if (root.is_discarded() || !root.is_object()) {
        error = source + ": not a JSON object";
        return std::nullopt;
    }
    LocationEffects fx;

    auto sprites = root.find("Sprites");
    if (sprites == root.end() || !sprites->is_object()) {
        error = source + ": Sprites: expected an object of sprite name to PNG file";
        return std::nullopt;
    }
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const std::string field = "Sprites." + it.key();
        if (!it->is_string() || !IsBareFileName(it->get<std::string>())) {
            error = source + ": " + field + ": expected a file name in the same folder";
            return std::nullopt;
        }
        auto texture = engine::Texture::LoadPng(commonDir + "/" + it->get<std::string>());
        if (!texture) {
            error = source + ": " + field + ": cannot read " + it->get<std::string>();
            return std::nullopt;
        }
        fx.Sprites[it.key()] = engine::Sprite::Create(texture, {0.5f, 0.5f}, 1.f, it.key());
    }
    for (const char* needed :
         {"found_yellow", "found_green", "miss", "hint_glow", "hint_ring", "hint_sparkle", "tap_hand",
          "tap_ripple", "pinch_palm", "pinch_finger", "pinch_arrow"}) {
        if (!fx.Sprite(needed)) {
            error = source + ": Sprites." + needed + ": missing";
            return std::nullopt;
        }
    }

    struct SkeletonField {
        const char* key;
        std::shared_ptr<engine::SkeletonData>* out;
        std::vector<const char*> clips;  // the clips its component plays
    };
    std::string file;
    for (const SkeletonField& k :
         {SkeletonField{"FoundMark",
                        &fx.FoundSkeleton,
                        {FoundManager::FoundStartAnimationName, FoundManager::FoundIdleAnimationName,
                         FoundManager::FoundEndAnimationName, FoundManager::FoundEndIdleAnimationName}},
          SkeletonField{"HintEffect", &fx.HintSkeleton, {HintManager::IdleAnimationName}},
          SkeletonField{
              "TutorialHint",
              &fx.TapPointerSkeleton,
              {TutorialHintManager::AppearAnimationName, TutorialHintManager::IdleAnimationName,
               TutorialHintManager::DissapearAnimationName, TutorialHintManager::HintAnimationName}},
          SkeletonField{"TutorialZoom",
                        &fx.PinchPointerSkeleton,
                        {TutorialZoomManager::AppearAnimationName, TutorialZoomManager::IdleAnimationName,
                         TutorialZoomManager::DissapearAnimationName}}}) {
        if (!FileField(root, k.key, source, file, error)) return std::nullopt;
        *k.out = engine::SkeletonData::LoadFile(commonDir + "/" + file);
        if (!*k.out) {
            error = source + ": " + k.key + ": cannot read " + file;
            return std::nullopt;
        }
        for (const char* clip : k.clips) {
            if (!(*k.out)->FindAnimation(clip)) {
                error = source + ": " + k.key + ": " + file + " has no clip \"" + clip + "\"";
                return std::nullopt;
            }
        }
    }
    struct ClipField {
        const char* key;
        std::shared_ptr<engine::AnimationClip>* out;
    };
    for (const ClipField& c :
         {ClipField{"MissClicked", &fx.MissClip}, ClipField{"ObjectPick", &fx.ObjectPick},
          ClipField{"ObjectShadowDisappear", &fx.ObjectShadowDisappear}}) {
        if (!FileField(root, c.key, source, file, error)) return std::nullopt;
        *c.out = engine::AnimationClipLoader::LoadFile(commonDir + "/" + file);
        if (!*c.out) {
            error = source + ": " + c.key + ": cannot read " + file;
            return std::nullopt;
        }
    }

    auto mat = root.find("HighlightMaterial");
    if (mat == root.end() || !mat->is_object()) {
        error = source + ": HighlightMaterial: expected an object";
        return std::nullopt;
    }
    fx.HighlightMat = std::make_shared<engine::Material>("Highlight");
    if (auto blend = mat->find("BlendMode"); blend != mat->end()) {
        bool ok = blend->is_string();
        if (ok) fx.HighlightMat->blendMode = ParseBlend(blend->get<std::string>(), ok);
        if (!ok) {
            error = source + ": HighlightMaterial.BlendMode: expected Alpha, Additive, Multiply or Opaque";
            return std::nullopt;
        }
    }
    if (auto color = mat->find("Color"); color != mat->end()) {
        if (!color->is_array() || color->size() != 4 ||
            !std::all_of(color->begin(), color->end(), [](const Json& v) { return v.is_number(); })) {
            error = source + ": HighlightMaterial.Color: expected [r, g, b, a]";
            return std::nullopt;
        }
        fx.HighlightMat->SetColor({(*color)[0].get<float>(), (*color)[1].get<float>(),
                                   (*color)[2].get<float>(), (*color)[3].get<float>()});
    }
    if (auto floats = mat->find("Floats"); floats != mat->end()) {
        if (!floats->is_object()) {
            error = source + ": HighlightMaterial.Floats: expected an object of name to number";
            return std::nullopt;
        }
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            if (!it->is_number()) {
                error = source + ": HighlightMaterial.Floats." + it.key() + ": expected a number";
                return std::nullopt;
            }
            fx.HighlightMat->SetFloat(it.key(), it->get<float>());
        }
    }
    return fx;
}

void LocationEffects::Apply(engine::GameObject* parent, LocationAPI& registry) const {
    engine::GameObject* templates = engine::GameObject::Create("Templates", parent);
    templates->SetActive(false);

    // Found mark: a yellow ring shown at the pick and a green one at the win, driven by its clips.
    engine::GameObject* found = engine::GameObject::Create("FoundMark", templates);
    found->transform().SetLocalPosition({0.f, 0.f, FoundMarkZ});
    found->AddComponent<FoundManager>();
    auto* skeleton = found->AddComponent<engine::SkeletonAnimation>();
    skeleton->Data = FoundSkeleton;
    int order = kFoundMarkSortingOrder;
    for (const char* part : {"Yellow", "Green"}) {
        engine::GameObject* go = engine::GameObject::Create(part, found);
        auto* renderer =
            go->AddComponent<engine::SpriteRenderer>(Sprite(part[0] == 'Y' ? "found_yellow" : "found_green"));
        renderer->sortingOrder = order++;
        if (part[0] == 'G') go->SetActive(false);
    }
    // The check the colour-blind-safe marks add over the ring (FoundManager shows it when asked for).
    if (auto check = Sprite("found_check")) {
        engine::GameObject* go = engine::GameObject::Create("Check", found);
        go->AddComponent<engine::SpriteRenderer>(check)->sortingOrder = order++;
        go->SetActive(false);
    }
    registry.FoundTemplate = found;

    // Miss effect: a red cross on the play canvas with a label the effect keeps hidden; it pops, fades
    // and removes itself at the end of its clip.
    engine::GameObject* miss = engine::GameObject::Create("MissClicked", templates);
    auto* rect = miss->AddComponent<engine::RectTransform>();
    auto missSprite = Sprite("miss");
    rect->SetSize({missSprite->rect().width, missSprite->rect().height});
    auto* image = miss->AddComponent<engine::Image>(missSprite);
    image->raycastTarget = false;
    auto* player = miss->AddComponent<engine::Animation>();
    player->AddClip(MissClip, "anim");
    player->PlayAutomatically = true;
    miss->AddComponent<ImageAnimationComponent>();
    engine::GameObject* label = engine::GameObject::Create("SubTime", miss);
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<SetSubTime>();
    registry.MissClickedTemplate = miss;

    // Hint: a warm halo over the spot, dashed rings closing in on it and three twinkles; it lights an
    // area around the item and never traces the item itself.
    engine::GameObject* hint = MakeSkeletalEffect("HintEffect", templates, HintZ, HintSkeleton);
    hint->AddComponent<HintManager>();
    AddParts(hint, *this, kHintSortingOrder,
             {{"Glow", "hint_glow", {0.f, 0.f}, 0.f, {1.f, 1.f}, 0.f},
              {"Ring", "hint_ring", {0.f, 0.f}, 0.f, {1.7f, 1.7f}, 0.f},
              {"Ring2", "hint_ring", {0.f, 0.f}, 22.5f, {1.7f, 1.7f}, 0.f},
              {"Sparkle1", "hint_sparkle", {-96.f, 66.f}, 0.f, {0.f, 0.f}},
              {"Sparkle2", "hint_sparkle", {102.f, 34.f}, 0.f, {0.f, 0.f}},
              {"Sparkle3", "hint_sparkle", {-24.f, -104.f}, 0.f, {0.f, 0.f}}});
    registry.HintEffectTemplate = hint;

    // Tutorial tap pointers: a glove whose fingertip touches the item, and the ripple of its tap. The
    // three differ in which step of the chain they show and where the touch lies from their origin.
    const auto tapPointer = [&](const char* name, bool second, bool zoom, engine::Vector2 touch) {
        engine::GameObject* pointer = MakeSkeletalEffect(name, templates, PointerZ, TapPointerSkeleton);
        auto* manager = pointer->AddComponent<TutorialHintManager>();
        manager->IsSecondHint = second;
        manager->IsZoomHint = zoom;
        AddParts(pointer, *this, kPointerSortingOrder,
                 {{"Ripple", "tap_ripple", touch, 0.f, {0.2f, 0.2f}, 0.f},
                  {"Hand/Sprite", "tap_hand", kTapHandOffset, 0.f, {1.f, 1.f}, 0.f}});
        engine::Transform& hand = pointer->FindChild("Hand")->transform();
        hand.SetLocalPosition({touch.x, touch.y, 0.f});
        hand.SetRotationZ(kTapHandTurn);
        return pointer;
    };
    registry.TutorialHintEffectTemplate = tapPointer("TutorialHint", false, false, kTapTouchFirstLevel);
    registry.TutorialHint2EffectTemplate = tapPointer("TutorialHint2", true, false, kTapTouchFirstLevel);
    registry.TutorialHint3EffectTemplate = tapPointer("TutorialHint3", false, true, kTapTouchOnItem);

    // Zoom tutorial pointer: a glove from the right whose index finger and thumb spread apart around the
    // effect's origin, with a chevron above and below showing the way they go.
    engine::GameObject* pinch = MakeSkeletalEffect("TutorialZoom", templates, PointerZ, PinchPointerSkeleton);
    pinch->AddComponent<TutorialZoomManager>();
    AddParts(pinch, *this, kPointerSortingOrder,
             {{"ArrowUp", "pinch_arrow", {-2.f, 50.f}, 0.f, {1.f, 1.f}, 0.f},
              {"ArrowDown", "pinch_arrow", {-2.f, -50.f}, 180.f, {1.f, 1.f}, 0.f},
              {"Index/Sprite", "pinch_finger", {-26.f, 0.f}, 0.f, {1.f, 1.f}, 0.f},
              {"Thumb/Sprite", "pinch_finger", {-26.f, 0.f}, 0.f, {1.f, 1.15f}, 0.f},
              {"Palm", "pinch_palm", {95.f, 0.f}, 0.f, {1.f, 1.f}, 0.f}});
    pinch->transform().SetLocalScale({kPinchScale, kPinchScale, 1.f});
    pinch->FindChild("Index")->transform().SetLocalPosition({60.f, 20.f, 0.f});
    pinch->FindChild("Index")->transform().SetRotationZ(5.7f);
    pinch->FindChild("Thumb")->transform().SetLocalPosition({60.f, -20.f, 0.f});
    pinch->FindChild("Thumb")->transform().SetRotationZ(-5.7f);
    registry.TutorialZoomEffectTemplate = pinch;

    registry.ObjectPick = ObjectPick;
    registry.ObjectShadowDisappear = ObjectShadowDisappear;
    registry.HighlightMat = HighlightMat;
}

}  // namespace game
