/*
 * Loads the platform strings from a JSON file and looks them up by name. Load keeps the good rows
 * in a list, then Validate builds the dictionary that the lookup operator reads, so a change to
 * the list has no effect on lookups until Validate runs again. Instance loads the shipped file on
 * first use and shares the result.
 */
#include "game/localization/PlatformStringsData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "game/common/BuildSettings.h"

namespace game {

std::string PlatformStringsData::ShippedPath() {
    return BuildSettings::AssetsPath() + "/localization/platform_strings.json";
}

const PlatformStringsData* PlatformStringsData::Instance() {
    // The result is kept even when loading failed, so the file is not tried again and callers get
    // null for the rest of the run.
    static const std::optional<PlatformStringsData> instance = Load(ShippedPath());
    return instance ? &*instance : nullptr;
}

std::optional<PlatformStringsData> PlatformStringsData::Load(const std::string& path) {
    std::string error;
    const auto text = engine::TextFile::Read(path, engine::FileKinds::ConfigFile, error);
    if (!text) {
        engine::Log::Error("Platform strings cannot be read <" + path + ">: " + error);
        return std::nullopt;
    }
    const auto doc = nlohmann::json::parse(*text, nullptr, false);
    // The tests run left to right, so the list is read only after the document is known to be an
    // object that contains it.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("platformStrings") ||
        !doc["platformStrings"].is_array()) {
        engine::Log::Error(path + ": platformStrings: missing or not a list");
        return std::nullopt;
    }
    PlatformStringsData data;
    const auto& rows = doc["platformStrings"];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        PlatformString entry;
        bool ok = row.is_object();
        // Pairs each required field with the member it fills, so one check serves all three. The
        // loop stops at the first field that fails, which gives at most one error per row, and
        // such a row is not added.
        for (auto [field, into] : {std::pair{"stringName", &entry.stringName},
                                   std::pair{"android", &entry.android}, std::pair{"ios", &entry.ios}}) {
            if (!ok) break;
            const auto it = row.find(field);
            if (it == row.end() || !it->is_string()) {
                engine::Log::Error(path + ": platformStrings[" + std::to_string(i) + "]." + field +
                                   ": missing or not a text");
                ok = false;
            } else {
                *into = it->get<std::string>();
            }
        }
        if (ok) data.platformStrings.push_back(std::move(entry));
    }
    // The result is not checked here: data with repeated names is still returned, but with an
    // empty dictionary.
    data.Validate();
    return data;
}

bool PlatformStringsData::Validate() {
    platformStringsDictionary.clear();
    for (const PlatformString& s : platformStrings) {
        if (!platformStringsDictionary.emplace(s.stringName, s).second) {
            engine::Log::Error("Value " + s.stringName + " already exist in dictionary");
            // One repeated name empties the whole dictionary, so every later lookup fails, while
            // the list keeps its rows.
            platformStringsDictionary.clear();
            return false;
        }
    }
    return true;
}

// An unknown name is logged on each lookup and gives no value, so callers must test the result
// before using it.
std::optional<std::string> PlatformStringsData::operator[](const std::string& stringName) const {
    const auto it = platformStringsDictionary.find(stringName);
    if (it == platformStringsDictionary.end()) {
        engine::Log::Error("Value " + stringName + " was not found");
        return std::nullopt;
    }
    return it->second.android;
}

}  // namespace game
