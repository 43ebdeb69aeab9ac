/*
 * Turns the profile's save notice, if there is one, into a localized text and shows it in the
 * message box when the component starts. Start takes the notice and calls Text, which joins one
 * sentence per flag and the shortened detail. Pick supplies each sentence from a table that is
 * loaded on first use and shared by later calls. Without a message box the notice goes to the log.
 */
#include "game/scenes/SaveNoticeMessage.h"

#include <filesystem>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "game/common/BuildSettings.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizedString.h"
#include "game/ui/MessageBoxDialog.h"

namespace game {

namespace {

// id → texts by language, read once per run.
const std::unordered_map<std::string, std::vector<std::string>>& Table() {
    // The lambda runs on the first call only, so errors in the file are logged once and not for
    // each sentence looked up.
    static const auto table = [] {
        std::vector<std::string> errors;
        auto rows = LocalizedString::ReadTable(SaveNoticeMessage::TablePath(), errors);
        for (const auto& e : errors) engine::Log::Error(e);
        return LocalizedString::CreateDictionary(rows);
    }();
    return table;
}

// Falls back in steps: the current language, the English column, then `english`, so an unknown id
// or an empty text still gives a sentence. The size checks come before the indexing because a row
// may be short.
std::string Pick(const std::string& id, const std::string& english) {
    const auto it = Table().find(id);
    if (it == Table().end()) return english;
    const auto language = static_cast<std::size_t>(Localization::CurrentLanguage());
    if (language < it->second.size() && !it->second[language].empty()) return it->second[language];
    const auto en = static_cast<std::size_t>(LanguageType::En);
    return en < it->second.size() && !it->second[en].empty() ? it->second[en] : english;
}

// The detail with each path cut to its file name: the box is narrow, and the file lies in the data folder.
std::string ShortPaths(const std::string& detail) {
    std::istringstream words(detail);
    std::string word, out;
    while (words >> word) {
        if (!out.empty()) out += ' ';
        // "kept as /data/old.json" becomes "kept as old.json"; a word without a slash passes
        // unchanged.
        out += word.find('/') != std::string::npos ? std::filesystem::path(word).filename().string() : word;
    }
    return out;
}

}  // namespace

std::string SaveNoticeMessage::TablePath() {
    return BuildSettings::AssetsPath() + "/localization/save_notice.json";
}

std::string SaveNoticeMessage::Text(const Profile::SaveNotice& notice) {
    std::string text;
    if (notice.KeptAside)
        text = Pick(
            "SaveKeptAside",
            "Your saved progress could not be read. It has been kept aside, and the game starts afresh.");
    if (notice.SavingOff) {
        if (!text.empty()) text += "\n";
        text += Pick("SavingOff", "Your progress cannot be saved this time.");
    }
    // With both flags set and a detail of "/data/old.json" the text has three lines, the last
    // being "(old.json)".
    if (!notice.Detail.empty()) text += "\n(" + ShortPaths(notice.Detail) + ")";
    return text;
}

void SaveNoticeMessage::Start() {
    const auto notice = Profile::TakeSaveNotice();
    if (!notice) return;
    MessageBoxDialog* box = MessageBoxDialog::Instance();
    if (!box) {
        engine::Log::Warning("No message box to tell the player: " + notice->Text());
        return;
    }
    box->Show(Localization::Get(StringName::ErrorTitle), Localization::Get(StringName::Ok), Text(*notice), {},
              false);
}

}  // namespace game
