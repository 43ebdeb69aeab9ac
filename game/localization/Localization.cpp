/*
 * Turns a StringName or a free id into text in the current language and keeps the labels in step
 * with that language. A StringName is found by its position in Strings, a free id through the
 * _Strings map built in Awake, and both end in Pick, which deals with gaps. The language is worked
 * out afresh at each lookup from the run's choice or the profile. ShowLanguage raises the change
 * event for Awake, Update and both setters. The live table, the run's choice and the shown
 * language are static, so they are shared by all tables.
 */
#include "game/localization/Localization.h"

#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/common/BuildSettings.h"
#include "game/common/Globals.h"
#include "game/profile/Profile.h"

namespace game {

namespace {

constexpr int kLanguages = static_cast<int>(LanguageType::Count);

std::string Bracketed(const std::string& id) {
    return "<" + id + ">";
}

}  // namespace

void Localization::Awake() {
    // A second table leaves before its id map is built, and Update's instance check then keeps it
    // idle.
    if (_Instance.Get()) {
        engine::Log::Error("Localization::Instance is not null");
        return;
    }
    _Instance = engine::WeakRef<Localization>(this);
    Validate();
    _Strings = LocalizedString::CreateDictionary(Strings);
    // This comes last because the event makes labels look up their texts at once, which needs the
    // instance to be set.
    ShowLanguage(CurrentLanguage());
}

void Localization::Update() {
    // Comparing with the shown language on each frame catches a profile whose language changed
    // without SetLanguage.
    if (_Instance.Get() == this && _ShownLanguage != CurrentLanguage()) ShowLanguage(CurrentLanguage());
}

// Sets the glyph forms before raising the event, so that labels relabelled by it are already under
// the new forms. Labels read CurrentLanguage rather than the event's value, so callers must have
// made `language` current beforehand.
void Localization::ShowLanguage(LanguageType language) {
    switch (language) {
        case LanguageType::Jp:
            engine::Font::SetHanGlyphs(engine::HanGlyphs::Japanese);
            break;
        case LanguageType::Ko:
            engine::Font::SetHanGlyphs(engine::HanGlyphs::Korean);
            break;
        case LanguageType::ZhHans:
            engine::Font::SetHanGlyphs(engine::HanGlyphs::SimplifiedChinese);
            break;
        case LanguageType::ZhHant:
            engine::Font::SetHanGlyphs(engine::HanGlyphs::TraditionalChinese);
            break;
        default:
            engine::Font::SetHanGlyphs(engine::HanGlyphs::Default);
            break;
    }
    _ShownLanguage = language;
    LanguageChangedEvent.Raise(language);
}

std::string Localization::Pick(const std::string& id, const std::vector<std::string>& names) const {
    const auto language = static_cast<std::size_t>(CurrentLanguage());
    if (language < names.size() && !names[language].empty()) return names[language];
    // The insert succeeds only the first time an id is seen, which limits the log to one warning.
    // The set is keyed by id alone, so the same id missing in another language later stays quiet.
    if (_Warned.insert(id).second)
        engine::Log::Warning("No " + std::string(LanguageTypeName(CurrentLanguage())) + " text for <" + id +
                             ">, English shown");
    if (!names.empty() && !names[0].empty()) return names[0];
    // Reached when the English text is missing too; the bracketed id makes the gap visible on
    // screen.
    return Bracketed(id);
}

std::string Localization::Get(StringName name) {
    const char* id = StringNameText(name);
    // A value without a name is reported by its number, so the error still tells which one was
    // asked for.
    const std::string shown = id ? id : std::to_string(static_cast<int>(name));
    const Localization* table = _Instance.Get();
    if (!table) {
        engine::Log::Error("No text table for <" + shown + ">");
        return Bracketed(shown);
    }
    // A negative value becomes a huge index in this cast, so the single upper bound check covers
    // both ends.
    const auto index = static_cast<std::size_t>(name);
    if (!id || index >= table->Strings.size()) {
        engine::Log::Error("No text for <" + shown + ">");
        return Bracketed(shown);
    }
    return table->Pick(shown, table->Strings[index].Names);
}

std::string Localization::Get(const std::string& id) {
    const Localization* table = _Instance.Get();
    if (!table) {
        engine::Log::Error("No text table for <" + id + ">");
        return Bracketed(id);
    }
    const auto it = table->_Strings.find(id);
    if (it == table->_Strings.end()) {
        engine::Log::Error("Text not found <" + id + ">");
        return Globals::NotFound;
    }
    return table->Pick(id, it->second);
}

// Copies the pattern in one pass, replacing placeholders as they are met. "Level {0}" with the
// argument "7" gives "Level 7". Inserted arguments are not scanned again, so braces inside them
// stay as they are.
std::string Localization::FormatText(const std::string& pattern, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            // Accepts one or two characters between the braces: "{12}" has a distance of 3 and
            // passes, while "{}" and "{123}" are copied as plain text. The limit also keeps the
            // number small enough for stoi.
            if (close != std::string::npos && close > i + 1 && close - i <= 3) {
                const std::string digits = pattern.substr(i + 1, close - i - 1);
                if (digits.find_first_not_of("0123456789") == std::string::npos) {
                    const auto n = static_cast<std::size_t>(std::stoi(digits));
                    if (n < arguments.size()) {
                        out += arguments[n];
                        i = close + 1;
                        continue;
                    }
                }
            }
        }
        // Whatever was not a usable placeholder falls through to here, and only its first
        // character is copied, so scanning resumes right after the brace.
        out += pattern[i++];
    }
    return out;
}

std::string Localization::Format(StringName name, const std::vector<std::string>& arguments) {
    return FormatText(Get(name), arguments);
}

bool Localization::Validate() const {
    bool ok = true;
    // The loop stops at the shorter of the two lengths, so a table of the wrong size still has its
    // common part checked before the size error is logged.
    for (std::size_t i = 0; i < Strings.size() && i < static_cast<std::size_t>(StringNameCount); ++i) {
        const std::string expected = StringNameText(static_cast<StringName>(i));
        if (Strings[i].ID != expected) {
            engine::Log::Error("Wrong ID <" + Strings[i].ID + "> expected <" + expected + ">");
            ok = false;
        }
    }
    if (Strings.size() != static_cast<std::size_t>(StringNameCount)) {
        engine::Log::Error("String Name is not match: <" + std::to_string(Strings.size()) + "> expected <" +
                           std::to_string(StringNameCount) + ">");
        return false;
    }
    return ok;
}

std::vector<std::string> Localization::MissingTexts() const {
    std::vector<std::string> missing;
    for (const LocalizedString& s : Strings)
        for (int l = 0; l < kLanguages; ++l) {
            const auto i = static_cast<std::size_t>(l);
            // A Names list too short to reach a language counts as a gap, the same as an empty
            // text.
            if (i >= s.Names.size() || s.Names[i].empty())
                missing.push_back(s.ID + " " + LanguageTypeName(static_cast<LanguageType>(l)));
        }
    return missing;
}

LanguageType Localization::CurrentLanguage() {
    if (_RunLanguage) return *_RunLanguage;
    const int index = Profile::LanguageIndex();
    // A stored index outside the known languages falls back to English, so the cast cannot give a
    // value that names no language.
    return index >= 0 && index < kLanguages ? static_cast<LanguageType>(index) : LanguageType::En;
}

void Localization::SetLanguage(LanguageType language) {
    const int index = static_cast<int>(language);
    if (index < 0 || index >= kLanguages) {
        engine::Log::Error("Language <" + std::to_string(index) + "> is not one of " + LanguageList());
        return;
    }
    Profile::SetLanguageIndex(index);
    // The run's choice outranks the profile, so it must be cleared before ShowLanguage; otherwise
    // the labels would look up their texts in the old language.
    _RunLanguage.reset();
    ShowLanguage(language);
}

void Localization::SetRunLanguage(std::optional<LanguageType> language) {
    // Count or anything above it is treated as no choice, which hands the language back to the
    // profile.
    if (language && static_cast<int>(*language) >= kLanguages) language.reset();
    _RunLanguage = language;
    ShowLanguage(CurrentLanguage());
}

std::string Localization::LanguageList() {
    std::string list;
    for (int l = 0; l < kLanguages; ++l) {
        if (l) list += ", ";
        list += LanguageTypeName(static_cast<LanguageType>(l));
    }
    return list;
}

std::string Localization::ShippedTablePath() {
    return BuildSettings::AssetsPath() + "/localization/strings.json";
}

const std::vector<LocalizedString>& Localization::ShippedTable() {
    // The static is filled on first use and kept, so a failed read is logged once and leaves an
    // empty table for the rest of the run.
    static const std::vector<LocalizedString> table = [] {
        std::vector<std::string> errors;
        auto strings = LocalizedString::ReadTable(ShippedTablePath(), errors);
        for (const auto& e : errors) engine::Log::Error(e);
        return strings;
    }();
    return table;
}

Localization* Localization::AddTo(engine::Scene& scene) {
    auto* table = scene.CreateRoot("Localization")->AddComponent<Localization>();
    // Each table takes its own copy of the shipped texts. Awake checks them and builds the map
    // from them, so they must be in place before it runs.
    table->Strings = ShippedTable();
    return table;
}

}  // namespace game
