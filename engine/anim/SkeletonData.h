#pragma once
// The clips of a skeletal effect by name (found marks, pointers, the celebration character). Each is
// an ordinary keyframe clip animating the effect's sprite parts (children of the animated object).
// File form: { "animations": { "<name>": <clip object as in AnimationClipLoader>, ... } }.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class SkeletonData {
public:
    /// Adds or replaces a named clip.
    void AddAnimation(const std::string& name, std::shared_ptr<AnimationClip> clip);
    /// The clip of that name, or null.
    std::shared_ptr<AnimationClip> FindAnimation(const std::string& name) const;
    std::vector<std::string> AnimationNames() const;

    /// Loads a skeleton file; null (error logged naming the file and field) when unreadable.
    static std::shared_ptr<SkeletonData> LoadFile(const std::string& path);

private:
    std::map<std::string, std::shared_ptr<AnimationClip>> _Animations;
};

}  // namespace engine
