#pragma once
// A named call placed at a time in a clip; the clip player sends it to the components of its object
// that registered a handler for the name (see AnimationEvents).

#include <string>

namespace engine {

struct AnimationEvent {
    float time = 0.f;
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.f;
    int intParameter = 0;
};

}  // namespace engine
