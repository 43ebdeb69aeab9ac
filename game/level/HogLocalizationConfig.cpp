/*
 * Finds an item's name for the current language, tidies it and, on request, upper-cases it and
 * mixes its letters. Awake builds the index from Items, so GetItem finds no key before it has run.
 * Shuffle uses a member set as scratch space, emptied for each word it mixes.
 */
#include "game/level/HogLocalizationConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "game/localization/Localization.h"
#include "game/localization/TextCase.h"

namespace game {

void HogLocalizationConfig::Awake() {
    _Items = LocalizedString::CreateDictionary(Items);
    _Shuffle = Set<int>(20);
}

std::string HogLocalizationConfig::GetItem(const std::string& key, bool shuffle, int shuffleCount,
                                           bool toUpper) {
    const auto it = _Items.find(key);
    if (it == _Items.end()) {
        engine::Log::Error("No localization for <" + key + ">");
        return "";
    }
    const LanguageType language = Localization::CurrentLanguage();
    const auto index = static_cast<std::size_t>(language);
    const std::vector<std::string>& names = it->second;
    std::string text;
    // The name lists are indexed by language number, so a list that is too short counts as a
    // missing name, just like an empty entry.
    if (index < names.size() && !names[index].empty()) {
        text = names[index];
    } else {
        // insert reports true only for a key not yet in the set, which limits the warning to one
        // per key.
        if (_Warned.insert(key).second)
            engine::Log::Warning("No " + std::string(LanguageTypeName(language)) + " name for <" + key +
                                 ">, English shown");
        if (!names.empty()) text = names[0];
    }
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    const auto first = text.find_first_not_of(' ');
    text = first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
    if (toUpper) text = TextCase::ToUpper(text, language);
    return shuffle ? Shuffle(text, shuffleCount) : text;
}

std::string HogLocalizationConfig::Shuffle(const std::string& str, int shuffleCount) {
    // Working on code points keeps a swap from tearing apart a character that takes several bytes
    // in UTF-8.
    const std::u32string text = engine::Utf8::Decode(str);
    std::u32string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        // When no space is left, find returns npos and min turns it into the text's end, so the
        // last word is handled like the others. For "ab cd" the ends are 2 and then 5.
        const std::size_t end = std::min(text.find(U' ', start), text.size());
        std::u32string word = text.substr(start, end - start);
        const int len = static_cast<int>(word.size());
        // A shuffleCount of 5 is clamped to 3, and a five-letter word then limits it to 5 / 2 = 2
        // swaps. Empty and one-letter words get 0 and stay as they are.
        const int n = std::min(std::clamp(shuffleCount, 1, 3), len / 2);
        if (n > 0) {
            _Shuffle.Clear();
            for (int p = 0; p < len; ++p) _Shuffle.Add(p);
            for (int k = 0; k < n; ++k) {
                // ExtractAt takes the drawn position out of the set, so a later swap cannot move
                // the same letter back.
                const int a =
                    _Shuffle.ExtractAt(static_cast<std::size_t>(engine::Random::Range(0, _Shuffle.Count())));
                const int b =
                    _Shuffle.ExtractAt(static_cast<std::size_t>(engine::Random::Range(0, _Shuffle.Count())));
                std::swap(word[static_cast<std::size_t>(a)], word[static_cast<std::size_t>(b)]);
            }
        }
        out += word;
        if (end >= text.size()) break;
        out += U' ';
        start = end + 1;
    }
    return engine::Utf8::Encode(out);
}

}  // namespace game
