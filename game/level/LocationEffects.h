#pragma once
// The effects every level shares (assets/levels/common/effects.json): found mark, miss effect, hint
// effect, tutorial tap and pinch pointers, pick clips and highlight material. Loaded once per level scene
// and turned into the registry's templates.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class AnimationClip;
class GameObject;
class Material;
class SkeletonData;
class Sprite;
}  // namespace engine

namespace game {

class LocationAPI;

class LocationEffects {
public:
    std::map<std::string, std::shared_ptr<engine::Sprite>> Sprites;  // by name
    std::shared_ptr<engine::SkeletonData> FoundSkeleton;             // the found mark's four clips
    std::shared_ptr<engine::SkeletonData> HintSkeleton;              // the hint effect's clip
    std::shared_ptr<engine::SkeletonData> TapPointerSkeleton;        // the tutorial tap pointer's clips
    std::shared_ptr<engine::SkeletonData> PinchPointerSkeleton;      // the zoom tutorial pointer's clips
    std::shared_ptr<engine::AnimationClip> MissClip;                 // the miss effect's clip
    std::shared_ptr<engine::AnimationClip> ObjectPick;
    std::shared_ptr<engine::AnimationClip> ObjectShadowDisappear;
    std::shared_ptr<engine::Material> HighlightMat;
    float FoundMarkZ = -1.f;  // the found mark template's local z
    float HintZ = -2.f;       // the hint effect template's local z
    float PointerZ = -3.f;    // the tutorial pointer templates' local z

    /// Reads effects.json and the files it names from `commonDir`; none (error naming file and field) when
    /// any of them is missing or broken.
    static std::optional<LocationEffects> Load(const std::string& commonDir, std::string& error);

    /// Makes the inactive templates under `parent` and fills the registry's effect fields.
    void Apply(engine::GameObject* parent, LocationAPI& registry) const;

    /// The sprite of that name, or null.
    std::shared_ptr<engine::Sprite> Sprite(const std::string& name) const;
};

}  // namespace game
