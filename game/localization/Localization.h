#pragma once
// The text table of a scene: the game's UI texts by StringName or by free id, in the player's language.
// The first live table is Instance; a second live one logs an error and stays idle; once the first
// one's scene is gone, a table created later takes over.
//
// The language is the profile's, unless the command line chose one for the run (--language). Changing
// it at run time (SetLanguage) raises LanguageChangedEvent, on which every live LocalizeLabel relabels
// itself, and Han characters are drawn in the forms of the language (Japanese, Korean, Simplified or
// Traditional Chinese).

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "game/localization/LocalizedString.h"
#include "game/localization/StringName.h"
#include "game/profile/LanguageType.h"

namespace engine {
class Scene;
}

namespace game {

class Localization : public engine::Component {
public:
    /// The text table: entry i belongs to the StringName of value i and carries its name as ID. The
    /// scene builder fills it (ShippedTable) before the table wakes.
    std::vector<LocalizedString> Strings;

    /// The single live table.
    static engine::WeakRef<Localization> Instance() { return _Instance; }

    /// Raised with the new language when the language changes at run time.
    static inline engine::Event<LanguageType> LanguageChangedEvent;

    /// Becomes Instance (unless another table is live), checks the table and builds the id lookup.
    void Awake() override;
    /// Relabels every live label when the language changed by other means (the saved profile loaded).
    void Update() override;

    /// The text of an id in the current language. A missing text in that language falls back to English
    /// with one warning per id; with no live table the error is logged and "<Id>" returned.
    static std::string Get(StringName name);
    /// The text of a free id in the current language; an id not in the table logs an error and gives
    /// "<not found>".
    static std::string Get(const std::string& id);
    /// Get(name) with "{0}", "{1}", ... replaced by the arguments.
    static std::string Format(StringName name, const std::vector<std::string>& arguments);
    /// Replaces "{0}", "{1}", ... in `pattern`; a placeholder without an argument stays as it is.
    static std::string FormatText(const std::string& pattern, const std::vector<std::string>& arguments);

    /// The content check: each entry's ID is the name of the StringName of its position, and there is
    /// one entry per id. Logs each fault.
    bool Validate() const;
    /// The gaps of the table: "<Id> <Language>" for every id without a text in some language (content
    /// tests report these).
    std::vector<std::string> MissingTexts() const;

    /// The language texts are shown in now.
    static LanguageType CurrentLanguage();
    /// Makes `language` the player's language (stored in the profile, not saved) and relabels every
    /// live label; a value that is not one of the twelve is logged and ignored.
    static void SetLanguage(LanguageType language);
    /// The language chosen for this run on the command line (none: the profile's); not stored.
    static void SetRunLanguage(std::optional<LanguageType> language);
    /// The command-line names of the languages, "En, Ru, ..., ZhHant".
    static std::string LanguageList();

    /// The shipped text table file, <assets>/localization/strings.json.
    static std::string ShippedTablePath();
    /// The shipped table, read once per run (errors logged, each naming the file and row).
    static const std::vector<LocalizedString>& ShippedTable();
    /// Adds a root object carrying a table with the shipped texts to a scene being built; scene builders
    /// call it before they add labels.
    static Localization* AddTo(engine::Scene& scene);

private:
    // The text for `language` out of `names`, falling back to English with a warning once per id.
    std::string Pick(const std::string& id, const std::vector<std::string>& names) const;
    // Draws Han characters in the language's forms and relabels every live label.
    static void ShowLanguage(LanguageType language);

    std::unordered_map<std::string, std::vector<std::string>> _Strings;
    mutable std::unordered_set<std::string> _Warned;
    static inline engine::WeakRef<Localization> _Instance;
    static inline std::optional<LanguageType> _RunLanguage;
    static inline std::optional<LanguageType> _ShownLanguage;  // what the live labels show
};

}  // namespace game
