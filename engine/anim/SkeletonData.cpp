/*
 * Keeps a set of animation clips by name and fills it from a JSON file. LoadFile checks the outer
 * structure, hands each clip object to AnimationClipLoader and stores the results through
 * AddAnimation.
 */
#include "engine/anim/SkeletonData.h"

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClipLoader.h"
#include "engine/core/Log.h"

namespace engine {

void SkeletonData::AddAnimation(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    // Ignoring null leaves an existing clip of that name in place, and means a null from
    // FindAnimation can only stand for an unknown name.
    if (!clip) return;
    _Animations[name] = std::move(clip);
}

std::shared_ptr<AnimationClip> SkeletonData::FindAnimation(const std::string& name) const {
    auto it = _Animations.find(name);
    return it == _Animations.end() ? nullptr : it->second;
}

std::vector<std::string> SkeletonData::AnimationNames() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted.
    for (const auto& [name, clip] : _Animations) out.push_back(name);
    return out;
}

std::shared_ptr<SkeletonData> SkeletonData::LoadFile(const std::string& path) {
    nlohmann::json j;
    if (!AnimationClipLoader::ReadJsonFile(path, j)) return nullptr;
    auto it = j.is_object() ? j.find("animations") : j.end();
    if (!j.is_object() || it == j.end() || !it->is_object()) {
        Log::Error("Skeleton file <" + path + ">: animations: missing or not an object");
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    for (auto a = it->begin(); a != it->end(); ++a) {
        auto clip = AnimationClipLoader::FromJson(a.value(), path + "#" + a.key(), a.key());
        // A clip that fails to load is skipped and the others are kept, so the result can hold
        // fewer clips than the file, or none.
        if (clip) {
            clip->SetName(a.key());
            data->AddAnimation(a.key(), std::move(clip));
        }
    }
    return data;
}

}  // namespace engine
