/*
 * Keeps one shared settings object, converts it to and from JSON, and stores that text under a
 * single key. Current creates the object on first use and fills it through FromJson; callers
 * change it in place through the returned reference. Save then writes it out and raises the change
 * event. Reload destroys the object, so references taken from Current earlier must not be used
 * after it.
 */
#include "game/common/ComfortSettings.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace game {

namespace {
std::unique_ptr<ComfortSettings>& Loaded() {
    static std::unique_ptr<ComfortSettings> settings;
    return settings;
}

// Indexed by the numeric value of TapTolerance, so the order must match the enum; the search in
// FromJson also relies on there being four entries.
constexpr const char* kToleranceNames[] = {"off", "small", "medium", "large"};
}  // namespace

float ComfortSettings::TolerancePixels(TapTolerance tolerance) {
    switch (tolerance) {
        case TapTolerance::Small:
            return 12.f;
        case TapTolerance::Medium:
            return 24.f;
        case TapTolerance::Large:
            return 40.f;
        case TapTolerance::Off:
            break;
    }
    return 0.f;
}

std::string ComfortSettings::ToJson() const {
    return nlohmann::json{{"colourBlindMarks", colourBlindMarks},
                          {"largerText", largerText},
                          {"leftHanded", leftHanded},
                          {"overviewMap", overviewMap},
                          {"reducedMotion", reducedMotion},
                          {"tapTolerance", kToleranceNames[static_cast<int>(tapTolerance)]}}
        .dump();
}

// Parses into a local copy and assigns it to out only at the end, so a bad field cannot leave out
// half changed. The parse call has exceptions turned off and reports bad text as a discarded
// value.
bool ComfortSettings::FromJson(const std::string& text, ComfortSettings& out, std::string& error) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    ComfortSettings read;
    for (const auto& [key, field] : {std::pair{"overviewMap", &ComfortSettings::overviewMap},
                                     std::pair{"reducedMotion", &ComfortSettings::reducedMotion},
                                     std::pair{"leftHanded", &ComfortSettings::leftHanded},
                                     std::pair{"colourBlindMarks", &ComfortSettings::colourBlindMarks},
                                     std::pair{"largerText", &ComfortSettings::largerText}}) {
        const auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_boolean()) {
            error = std::string(key) + " is not true or false";
            return false;
        }
        read.*field = it->get<bool>();
    }
    if (const auto it = j.find("tapTolerance"); it != j.end()) {
        // get_ptr gives null for a value that is not a string; the loop is then skipped and found
        // stays -1, which is rejected below. The text "medium" matches index 2, which casts to
        // TapTolerance::Medium.
        const auto* name = it->get_ptr<const std::string*>();
        int found = -1;
        for (int i = 0; name && i < 4; ++i)
            if (*name == kToleranceNames[i]) found = i;
        if (found < 0) {
            error = "tapTolerance is not one of off, small, medium, large";
            return false;
        }
        read.tapTolerance = static_cast<TapTolerance>(found);
    }
    out = read;
    return true;
}

ComfortSettings& ComfortSettings::Current() {
    auto& loaded = Loaded();
    if (!loaded) {
        loaded = std::make_unique<ComfortSettings>();
        const std::string stored = engine::KeyValueStore::Default().GetString(StoreKey, "");
        std::string error;
        if (!stored.empty() && !FromJson(stored, *loaded, error))
            engine::Log::Error(std::string("Comfort settings in the store are unreadable (") + error +
                               "); using the defaults");
    }
    return *loaded;
}

void ComfortSettings::Save() {
    // The store is written before the event is raised, so a listener that reads the store sees the
    // new values.
    engine::KeyValueStore::Default().SetString(StoreKey, Current().ToJson());
    ChangedEvent.Raise();
}

void ComfortSettings::Reload() {
    Loaded().reset();
}

}  // namespace game
