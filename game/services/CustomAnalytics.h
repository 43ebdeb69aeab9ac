#pragma once
// The one entry for analytics events: a name and an alternating list of parameter names and values.
// An event is dropped before the profile exists; otherwise LogEvent is raised for the hub
// (AnalyticsManager), which captures it for the analytics worker to hand to the receivers. Nothing is
// retried.
//
// Values are texts in the invariant form; the helpers below give the forms the reports use.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace game {

class CustomAnalytics {
public:
    /// Raised with every event that is not dropped: the name and the alternating list.
    static inline engine::Event<std::string_view, std::span<const std::string_view>> LogEvent;

    /// An event without parameters.
    static void Log(std::string_view eventName);
    /// An event with one parameter.
    static void Log(std::string_view eventName, std::string_view parameterName,
                    std::string_view parameterValue);
    /// An event with two parameters.
    static void Log(std::string_view eventName, std::string_view parameterName,
                    std::string_view parameterValue, std::string_view parameterName2,
                    std::string_view parameterValue2);
    /// An event with an alternating list of names and values.
    static void Log(std::string_view eventName, std::initializer_list<std::string_view> arguments);
    static void Log(std::string_view eventName, std::span<const std::string_view> arguments);
    static void Log(std::string_view eventName, const std::vector<std::string>& arguments);

    /// Whole seconds, halves to the even neighbour ("level_time" of play: 42.5 s gives "42").
    static std::string WholeSeconds(float seconds);
    /// Minutes with exactly two decimals and a point ("end_session": 96 s gives "1.60").
    static std::string Minutes(float seconds);
};

}  // namespace game
