#pragma once
// Reads clips from JSON. A clip file:
//
//   {
//     "name": "Shake",                      // default: the file name without extension
//     "length": 0.5,                        // optional; default: the latest key or event
//     "wrapMode": "once",                   // "once" (default), "loop" or "clampForever"
//     "curves": [
//       { "path": "",                       // child path from the animated object; "" is itself
//         "type": "Transform",              // optional for Transform and object-active properties
//         "property": "localPosition.x",
//         "keys": [ [0, 0], [0.25, 10, 0, 0], {"time": 0.5, "value": 0, "in": 0, "out": 0} ],
//         "smooth": [ {"key": 1, "weight": 0} ]   // or "all": every key smoothed with weight 0
//       }
//     ],
//     "events": [ {"time": 0.5, "function": "AnimationEndedHandler", "string": "", "float": 0, "int": 0} ]
//   }
//
// A key is [time, value] or [time, value, inTangent, outTangent] or an object; tangents default to 0.
// Errors name the file and the field. A curve or event with a bad field is skipped; a file that cannot
// be read or is not a JSON object gives no clip.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimationClipLoader {
public:
    /// Loads one clip file; null (with the error logged) when the file is missing or broken.
    static std::shared_ptr<AnimationClip> LoadFile(const std::string& path);
    /// Builds a clip from parsed JSON; `source` names the file in error messages.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json, const std::string& source,
                                                   const std::string& defaultName = "");
    /// Reads a whole JSON file; false (with the error logged) when it is missing or not JSON.
    static bool ReadJsonFile(const std::string& path, nlohmann::json& out);
};

}  // namespace engine
