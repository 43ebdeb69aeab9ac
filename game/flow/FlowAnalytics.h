#pragma once
// Where start-up, the level launch and the session timers report their analytics events until the
// analytics hub is in: a name and an alternating list of parameter names and values.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace game::FlowAnalytics {

using Sink = std::function<void(const std::string& name, const std::vector<std::string>& parameters)>;
/// Receives every event (tests install one); without one, events are written to the log.
inline Sink Receiver;

inline void Log(const std::string& name, const std::vector<std::string>& parameters = {}) {
    if (Receiver) {
        Receiver(name, parameters);
        return;
    }
    std::string line = "Event <" + name + ">";
    for (std::size_t i = 0; i + 1 < parameters.size(); i += 2)
        line += " " + parameters[i] + "=" + parameters[i + 1];
    engine::Log::Info(line);
}

}  // namespace game::FlowAnalytics
