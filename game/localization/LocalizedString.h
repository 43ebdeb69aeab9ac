#pragma once
// One localized text: its id and one text per language, indexed by LanguageType. Also the reader of
// the text-table files (the game's UI texts and each level's item names), which share one form:
//
//   { "Strings": [ { "ID": "Hint", "En": "Hint", "Ru": "Подсказка", ... }, ... ] }
//
// one row per id, each language under its LanguageType name. A language left out of a row is an empty
// text (a gap the lookups fall back over and the content tests report).

#include <string>
#include <unordered_map>
#include <vector>

namespace game {

struct LocalizedString {
    std::string ID;
    std::vector<std::string> Names;

    LocalizedString() = default;
    /// An entry with this id and no texts yet (room for the twelve languages).
    explicit LocalizedString(std::string id);

    /// id → texts; an empty id logs "Empty string <position>" and a repeated one "Duplicate <id>", and
    /// both are skipped (the first entry with an id wins).
    static std::unordered_map<std::string, std::vector<std::string>> CreateDictionary(
        const std::vector<LocalizedString>& strings);

    /// Reads a text-table document. Every problem goes to `errors` as "<name>: <field>: <reason>"; a
    /// bad row is skipped, the others are kept. Each entry's Names has all twelve languages.
    static std::vector<LocalizedString> ParseTable(const std::string& text, const std::string& name,
                                                   std::vector<std::string>& errors);
    /// The same for a file; a file that cannot be read is one error.
    static std::vector<LocalizedString> ReadTable(const std::string& path, std::vector<std::string>& errors);
    /// The document form of entries (one row per line, languages in order, empty texts left out).
    static std::string WriteTable(const std::vector<LocalizedString>& strings);
};

}  // namespace game
