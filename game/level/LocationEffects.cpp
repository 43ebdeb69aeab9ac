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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/FoundManager.h"
#include "game/level/LocationAPI.h"
#include "game/level/SetSubTime.h"

namespace game {

namespace {
using Json = nlohmann::json;

constexpr int kFoundMarkSortingOrder = 100000;  // above every layer of a picture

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
    for (const char* needed : {"found_yellow", "found_green", "miss"}) {
        if (!fx.Sprite(needed)) {
            error = source + ": Sprites." + needed + ": missing";
            return std::nullopt;
        }
    }

    std::string file;
    if (!FileField(root, "FoundMark", source, file, error)) return std::nullopt;
    fx.FoundSkeleton = engine::SkeletonData::LoadFile(commonDir + "/" + file);
    if (!fx.FoundSkeleton) {
        error = source + ": FoundMark: cannot read " + file;
        return std::nullopt;
    }
    for (const char* clip : {FoundManager::FoundStartAnimationName, FoundManager::FoundIdleAnimationName,
                             FoundManager::FoundEndAnimationName, FoundManager::FoundEndIdleAnimationName}) {
        if (!fx.FoundSkeleton->FindAnimation(clip)) {
            error = source + ": FoundMark: " + file + " has no clip \"" + clip + "\"";
            return std::nullopt;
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
    registry.FoundTemplate = found;

    // Miss effect: a red cross on the play canvas with a label the effect keeps hidden.
    engine::GameObject* miss = engine::GameObject::Create("MissClicked", templates);
    auto* rect = miss->AddComponent<engine::RectTransform>();
    auto missSprite = Sprite("miss");
    rect->SetSize({missSprite->rect().width, missSprite->rect().height});
    auto* image = miss->AddComponent<engine::Image>(missSprite);
    image->raycastTarget = false;
    auto* player = miss->AddComponent<engine::Animation>();
    player->AddClip(MissClip, "anim");
    player->PlayAutomatically = true;
    engine::GameObject* label = engine::GameObject::Create("SubTime", miss);
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<SetSubTime>();
    registry.MissClickedTemplate = miss;

    registry.ObjectPick = ObjectPick;
    registry.ObjectShadowDisappear = ObjectShadowDisappear;
    registry.HighlightMat = HighlightMat;
}

}  // namespace game
