/*
 * Converts text tables between JSON and entries, and builds the id lookup from the entries.
 * ReadTable loads a file and passes it to ParseTable, which gathers problems in the caller's list
 * instead of stopping, so one bad row does not cost the others. WriteTable produces the same form
 * that ParseTable reads.
 */
#include "game/localization/LocalizedString.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "game/profile/LanguageType.h"

namespace game {

namespace {

constexpr int kLanguages = static_cast<int>(LanguageType::Count);

}  // namespace

LocalizedString::LocalizedString(std::string id) : ID(std::move(id)) {
    // This only reserves room: Names is still empty, so an index is not valid until texts are
    // added.
    Names.reserve(kLanguages);
}

std::unordered_map<std::string, std::vector<std::string>> LocalizedString::CreateDictionary(
    const std::vector<LocalizedString>& strings) {
    std::unordered_map<std::string, std::vector<std::string>> map;
    map.reserve(strings.size());
    for (std::size_t p = 0; p < strings.size(); ++p) {
        const LocalizedString& s = strings[p];
        if (s.ID.empty()) {
            engine::Log::Error("Empty string <" + std::to_string(p) + ">");
            continue;
        }
        // emplace leaves an existing key untouched, which is how the first entry with an id wins.
        if (!map.emplace(s.ID, s.Names).second) engine::Log::Error("Duplicate <" + s.ID + ">");
    }
    return map;
}

std::vector<LocalizedString> LocalizedString::ParseTable(const std::string& text, const std::string& name,
                                                         std::vector<std::string>& errors) {
    std::vector<LocalizedString> out;
    // With exceptions turned off, a syntax error comes back as a discarded value, which has to be
    // tested before anything else is read.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        errors.push_back(name + ": not a JSON document");
        return out;
    }
    // The order of these tests matters: the key may be looked up only in an object, and read only
    // once it is known to be there.
    if (!doc.is_object() || !doc.contains("Strings") || !doc["Strings"].is_array()) {
        errors.push_back(name + ": Strings: missing or not a list");
        return out;
    }
    const auto& rows = doc["Strings"];
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Names the row in every message about it, counting from 0: the third row of a table
        // appears as "Strings[2]".
        const std::string where = name + ": Strings[" + std::to_string(r) + "]";
        const auto& row = rows[r];
        if (!row.is_object()) {
            errors.push_back(where + ": not an object");
            continue;
        }
        const auto id = row.find("ID");
        if (id == row.end() || !id->is_string()) {
            errors.push_back(where + ".ID: missing or not a text");
            continue;
        }
        LocalizedString entry(id->get<std::string>());
        // All language slots exist from the start, so the assignment below can index by language,
        // and a language left out of the row stays an empty text.
        entry.Names.assign(kLanguages, std::string());
        bool ok = true;
        for (const auto& [key, value] : row.items()) {
            if (key == "ID") continue;
            const auto language = ParseLanguageType(key);
            // Count is refused even if the parser accepts its name, because it would index one
            // past the last slot.
            if (!language || *language == LanguageType::Count) {
                errors.push_back(where + "." + key + ": not a language (" + entry.ID + ")");
                // The loop goes on after a bad field so that all faults of the row are reported
                // together; the row itself is dropped at the end.
                ok = false;
            } else if (!value.is_string()) {
                errors.push_back(where + "." + key + ": not a text (" + entry.ID + ")");
                ok = false;
            } else {
                entry.Names[static_cast<std::size_t>(*language)] = value.get<std::string>();
            }
        }
        if (ok) out.push_back(std::move(entry));
    }
    return out;
}

std::vector<LocalizedString> LocalizedString::ReadTable(const std::string& path,
                                                        std::vector<std::string>& errors) {
    std::string error;
    const auto text = engine::TextFile::Read(path, engine::FileKinds::TextTable, error);
    if (!text) {
        errors.push_back(path + ": " + error);
        return {};
    }
    return ParseTable(*text, path, errors);
}

std::string LocalizedString::WriteTable(const std::vector<LocalizedString>& strings) {
    std::string out = "{\n  \"Strings\": [\n";
    for (std::size_t r = 0; r < strings.size(); ++r) {
        // The ordered form keeps keys as inserted, ID first and then the languages in enum order;
        // the library's default object would sort them by name.
        nlohmann::ordered_json row;
        row["ID"] = strings[r].ID;
        for (int l = 0; l < kLanguages; ++l) {
            const auto i = static_cast<std::size_t>(l);
            if (i < strings[r].Names.size() && !strings[r].Names[i].empty())
                row[LanguageTypeName(static_cast<LanguageType>(l))] = strings[r].Names[i];
        }
        // An indent of -1 keeps each row on one line, and the false leaves non-ASCII letters
        // readable instead of escaping them. The comma is left off the last row because JSON does
        // not allow a trailing one.
        out += "    " + row.dump(-1, ' ', false) + (r + 1 < strings.size() ? ",\n" : "\n");
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace game
