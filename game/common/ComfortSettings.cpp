#include "game/common/ComfortSettings.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace game {

namespace {
std::unique_ptr<ComfortSettings>& Loaded() {
    static std::unique_ptr<ComfortSettings> settings;
    return settings;
}
}  // namespace

std::string ComfortSettings::ToJson() const {
    return nlohmann::json{{"overviewMap", overviewMap}}.dump();
}

bool ComfortSettings::FromJson(const std::string& text, ComfortSettings& out, std::string& error) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    ComfortSettings read;
    if (const auto it = j.find("overviewMap"); it != j.end()) {
        if (!it->is_boolean()) {
            error = "overviewMap is not true or false";
            return false;
        }
        read.overviewMap = it->get<bool>();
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
    engine::KeyValueStore::Default().SetString(StoreKey, Current().ToJson());
    ChangedEvent.Raise();
}

void ComfortSettings::Reload() { Loaded().reset(); }

}  // namespace game
