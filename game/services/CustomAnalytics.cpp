/*
 * Brings the different forms of an event to one span of alternating names and values and raises
 * LogEvent with it. Every Log overload ends in the span one, where the profile check stands, so a
 * new overload should go through it too. The two formatters turn seconds into text with to_chars,
 * which ignores the locale.
 */
#include "game/services/CustomAnalytics.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "game/profile/Profile.h"

namespace game {

void CustomAnalytics::Log(std::string_view eventName) {
    Log(eventName, std::span<const std::string_view>());
}

void CustomAnalytics::Log(std::string_view eventName, std::string_view parameterName,
                          std::string_view parameterValue) {
    const std::array<std::string_view, 2> list{parameterName, parameterValue};
    // The explicit span type selects the overload that raises the event.
    Log(eventName, std::span<const std::string_view>(list));
}

void CustomAnalytics::Log(std::string_view eventName, std::string_view parameterName,
                          std::string_view parameterValue, std::string_view parameterName2,
                          std::string_view parameterValue2) {
    const std::array<std::string_view, 4> list{parameterName, parameterValue, parameterName2,
                                               parameterValue2};
    Log(eventName, std::span<const std::string_view>(list));
}

void CustomAnalytics::Log(std::string_view eventName, std::initializer_list<std::string_view> arguments) {
    Log(eventName, std::span<const std::string_view>(arguments.begin(), arguments.size()));
}

void CustomAnalytics::Log(std::string_view eventName, std::span<const std::string_view> arguments) {
    // Events before start-up has loaded the profile are lost, as every receiver expects one.
    if (!Profile::Instance()) return;
    // The views point into the caller's data and often into lists on the stack, so a handler that
    // needs them after the call must copy the texts.
    LogEvent.RaiseIfAny(eventName, arguments);
}

// Only views are made, not copies of the strings. Sixteen entries are eight pairs; a seventeenth
// text moves the views to the heap.
void CustomAnalytics::Log(std::string_view eventName, const std::vector<std::string>& arguments) {
    // The views of a report's list fit on the stack; a longer list (none of the game's) takes the heap.
    std::array<std::string_view, 16> onStack;
    std::vector<std::string_view> onHeap;
    std::span<std::string_view> views(onStack.data(), arguments.size());
    if (arguments.size() > onStack.size()) {
        onHeap.resize(arguments.size());
        views = onHeap;
    }
    std::copy(arguments.begin(), arguments.end(), views.begin());
    Log(eventName, std::span<const std::string_view>(views));
}

std::string CustomAnalytics::WholeSeconds(float seconds) {
    // Infinity and NaN have no digits to print, so they are reported as zero.
    if (!std::isfinite(seconds)) return "0";
    // nearbyint rounds to nearest with ties to even in the default rounding mode.
    const double whole = std::nearbyint(static_cast<double>(seconds));
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, whole, std::chars_format::fixed, 0);
    std::string text(buf, r.ptr);
    // -0.3 rounds to negative zero, which prints as "-0"; the sign is dropped.
    return text == "-0" ? "0" : text;
}

std::string CustomAnalytics::Minutes(float seconds) {
    if (!std::isfinite(seconds)) return "0.00";
    // Room for the largest float: about 3.4e38 / 60 has 37 digits before the point.
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(seconds) / 60.0,
                                 std::chars_format::fixed, 2);
    std::string text(buf, r.ptr);
    // A small negative time such as -0.2 s is -0.0033 minutes and prints as "-0.00".
    return text == "-0.00" ? "0.00" : text;
}

}  // namespace game
