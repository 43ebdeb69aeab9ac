/*
 * Keeps one player record in memory and moves it to and from the key-value store as XML text.
 * LoadProfile reads the stored text through ProfileXml into the single instance; the setters
 * change that instance in memory, and Save, Reset and Import write to the store. A text that fails
 * to parse is copied to a spare key, and Save holds off while that copy is still pending in
 * _UnkeptText. LoadProfile has to run before the first Save, because Data() makes a new-player
 * record on demand and saving that one would replace stored progress.
 */
#include "game/profile/Profile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/Globals.h"
#include "game/common/MyUtils.h"
#include "game/profile/DataBase.h"
#include "game/profile/ProfileXml.h"

namespace game {

namespace {

// Text of a file or a string: a UTF-8 byte-order mark is dropped, UTF-16 text is converted to UTF-8.
std::string ToUtf8(const std::string& text) {
    // The cast matters where char is signed: byte 0xEF would otherwise be negative and match none
    // of the marks below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (text.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) return text.substr(3);
    if (text.size() < 2 || !((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF)))
        return text;
    const bool little = byte(0) == 0xFF;
    std::string out;
    auto unit = [&](std::size_t i) -> unsigned {
        return little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
    };
    // Starts after the two mark bytes; an odd byte at the end has no partner and is dropped.
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        unsigned cp = unit(i);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < text.size()) {
            const unsigned low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D <<
                // 10) + 0x200 = 0x1F600. The extra step of i then passes over the low half.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        engine::Utf8::Append(out, static_cast<char32_t>(cp));
    }
    return out;
}

}  // namespace

void Profile::Initialize() {
    if (_Instance) return;
    _Instance.reset(new Profile());
    _Instance->ConvertAndInitializeProfile();
}

void Profile::ConvertAndInitializeProfile() {
    _Data = Create();
    _Data.VersionInt = CurrentVersion;
    _Data.Initialize();
}

ProfileData Profile::Create() {
    ProfileData data;
    data.Reset();
    return data;
}

ProfileData Profile::LoadData() {
    const std::string text = engine::KeyValueStore::Default().GetString(Key, "");
    if (text.empty()) return Create();
    ProfileData data;
    std::string error;
    if (ProfileXml::Read(text, data, error)) return data;
    engine::Log::Error("FIX Profile\n" + error);
    // A copy that did not reach the disk is remembered here, so that Save tries again before it
    // replaces the main key.
    if (!KeepUnreadable(text)) _UnkeptText = text;
    return Create();
}

// Returns true when the main key may be overwritten. The search stops at a free key or at one that
// already holds this same text, so a retry from Save reuses its key; with a different text under
// the first key it tries ".2", then ".3".
bool Profile::KeepUnreadable(const std::string& text) {
    auto& store = engine::KeyValueStore::Default();
    std::string key = UnreadableKey;
    // An earlier unreadable text that is still kept is not replaced.
    for (int n = 2; store.HasKey(key) && store.GetString(key) != text; ++n)
        key = std::string(UnreadableKey) + "." + std::to_string(n);
    store.SetString(key, text);
    const bool flushed = store.Flush();
    engine::Log::Error("The unreadable saved profile is kept under key <" + key + "> in " + store.Path() +
                       (flushed ? "" : " (not yet on disk)"));
    if (!_Notice) _Notice = SaveNotice{};
    _Notice->KeptAside = true;
    _Notice->Detail = "key " + key + " in " + store.Path();
    // With saving off the file is never written, so the unreadable text in it stays as it is.
    return flushed || !store.IsPersistent();
}

void Profile::LoadProfile() {
    Initialize();
    // Both are cleared before LoadData, which may set them again through KeepUnreadable.
    _Notice.reset();
    _UnkeptText.clear();
    const auto& store = engine::KeyValueStore::Default();
    // A store file kept aside at this start is told about once, whatever the profile text holds.
    if (!store.KeptAsidePath().empty() && store.KeptAsidePath() != _ToldKeptAside) {
        // Release leaves this path alone, so loading again in the same run does not repeat the
        // message.
        _ToldKeptAside = store.KeptAsidePath();
        _Notice = SaveNotice{};
        _Notice->KeptAside = true;
        _Notice->Detail = store.KeptAsidePath();
    }
    _Instance->_Data = LoadData();
    // A negative value means no exact time is known, so LastTimeExact falls back to the float just
    // loaded.
    _Instance->_LastTimeExact = -1.0;
    if (store.SavingOff()) {
        if (!_Notice) _Notice = SaveNotice{};
        _Notice->SavingOff = true;
        // Detail has room for one explanation, and the place of a kept save wins; Text() then
        // leaves out the reason for saving being off.
        if (!_Notice->KeptAside) _Notice->Detail = store.SavingOffReason();
    }
    if (_Notice) engine::Log::Warning("To the player: " + _Notice->Text());
}

std::optional<Profile::SaveNotice> Profile::TakeSaveNotice() {
    // A moved-from optional still counts as holding a value, hence the reset that follows.
    auto notice = std::move(_Notice);
    _Notice.reset();
    return notice;
}

std::string Profile::SaveNotice::Text() const {
    std::string text;
    if (KeptAside)
        text = "Your saved progress could not be read. It has been kept aside (" + Detail +
               ") and the game starts afresh.";
    if (SavingOff) {
        if (!text.empty()) text += " ";
        text += "Your progress cannot be saved this time";
        text += KeptAside ? "." : " (" + Detail + ").";
    }
    return text;
}

void Profile::Save(bool withTime) {
    // Saving a record made on the fly before start-up loaded the stored one would overwrite the save.
    if (!_Instance) {
        engine::Log::Error("Profile::Save before the profile was initialised; nothing saved");
        return;
    }
    // The unreadable text still sits under the key; it is not replaced before a copy of it is kept.
    if (!_UnkeptText.empty()) {
        if (!KeepUnreadable(_UnkeptText)) {
            engine::Log::Error(
                "The profile was not saved: the earlier unreadable save could not be kept yet");
            return;
        }
        _UnkeptText.clear();
    }
    ProfileData& data = _Instance->_Data;
    // Has to precede ProfileXml::Write, or the stored text would carry the previous time.
    if (withTime) SetLastTime(Globals::GetGlobalTimeExact());
    auto& store = engine::KeyValueStore::Default();
    store.SetString(Key, ProfileXml::Write(data));
    // With saving off the session was told so at start-up; every save need not say it again.
    if (store.Flush()) {
        if (store.IsPersistent()) SavedEvent.Raise(data.Level);
    } else if (store.IsPersistent()) {
        engine::Log::Error("The profile could not be written to " + store.Path());
    }
}

double Profile::LastTimeExact() {
    const ProfileData& data = Data();
    const double exact = _Instance->_LastTimeExact;
    // A float cannot hold every large time: 16777217 is stored as 16777216. The exact value is
    // returned while it still rounds to LastTime; once a load, reset or import has put another
    // time there, the record wins.
    return exact >= 0.0 && static_cast<float>(exact) == data.LastTime ? exact : data.LastTime;
}

void Profile::SetLastTime(double globalTime) {
    ProfileData& data = Data();
    data.LastTime = static_cast<float>(globalTime);
    _Instance->_LastTimeExact = globalTime;
}

void Profile::Reset() {
    Initialize();
    _Instance->_Data = Create();
    Save(false);
}

ProfileData& Profile::Data() {
    Initialize();
    return _Instance->_Data;
}

int Profile::LanguageIndex() {
    return static_cast<int>(Data().Language);
}

void Profile::SetLanguageIndex(int index) {
    if (index < 0 || index >= static_cast<int>(LanguageType::Count)) {
        engine::Log::Error("Language index <" + std::to_string(index) + "> names no language");
        return;
    }
    Data().Language = static_cast<LanguageType>(index);
}

void Profile::ChangeLevel(int level) {
    // The record changes before the event is raised, so a handler that reads Data() sees the new
    // level.
    Data().Level = level;
    LevelChangedEvent.RaiseIfAny(level);
}

bool Profile::Music() {
    return Data().Music;
}
void Profile::SetMusic(bool on) {
    Data().Music = on;
    MusicChangedEvent.RaiseIfAny(on);
}
bool Profile::Sound() {
    return Data().Sound;
}
void Profile::SetSound(bool on) {
    Data().Sound = on;
    SoundChangedEvent.RaiseIfAny(on);
}
bool Profile::Haptics() {
    return Data().Haptics;
}
void Profile::SetHaptics(bool on) {
    Data().Haptics = on;
    HapticsChangedEvent.RaiseIfAny(on);
}

void Profile::ChangeResourceAmount(DifferenceResourceName resourceName, int amount) {
    // Without a profile the change is dropped, whereas Data() would create one.
    if (!_Instance || resourceName != DifferenceResourceName::Hint) return;
    int& hints = _Instance->_Data.FreeHint;
    const long long result = static_cast<long long>(hints) + amount;
    // The sum is made in 64 bits, then clamped: 2 hints minus 5 gives 0, and a gain at the int
    // maximum stays there. For a gain the floor is the current count, so a stored -4 plus 1
    // becomes -3 instead of jumping to 0.
    hints = static_cast<int>(std::clamp<long long>(result, amount >= 0 ? hints : 0, 2147483647LL));
}

std::optional<std::string> Profile::PlayerID() {
    const auto& id = Data().PlayerID;
    // A new player's "guest" is not a GUID and so yields no value.
    if (id && MyUtils::IsGuid(*id)) return id;
    return std::nullopt;
}

bool Profile::IsAllLevelCompleted() {
    const DataBase* holder = DataBase::Instance.Get();
    // Level is the index of the next level: with 10 levels, 9 is not finished and 10 is. An empty
    // level list counts as completed, a missing DataBase does not.
    return holder && Data().Level >= static_cast<int>(holder->MetagameConfig_.Levels.size());
}

void Profile::UpdateFreeHintTimer(int seconds) {
    ProfileData& data = Data();
    // A wait already at 0 returns here, so FirstOpenShop is cleared once, on the step that reaches
    // 0: 30 left minus 45 is clamped to 0 and clears it.
    if (data.NextFreeHintTimer <= 0) return;
    const long long left = static_cast<long long>(data.NextFreeHintTimer) - seconds;
    data.NextFreeHintTimer = static_cast<int>(std::clamp<long long>(left, 0, 2147483647LL));
    if (data.NextFreeHintTimer == 0) data.FirstOpenShop = false;
}

std::string Profile::StoredText() {
    return engine::KeyValueStore::Default().GetString(Key, "");
}

bool Profile::Import(const std::string& text, std::string& error) {
    ProfileData data;
    // Parsing into a local record comes first, so a refused text changes neither the store nor the
    // live profile.
    if (!ProfileXml::Read(ToUtf8(text), data, error)) {
        error = "not a readable profile: " + error;
        return false;
    }
    auto& store = engine::KeyValueStore::Default();
    if (store.SavingOff()) {
        error =
            "the saved data store " + store.Path() + " cannot be written (" + store.SavingOffReason() + ")";
        return false;
    }
    const std::string previous = store.GetString(Key, "");
    // Each import replaces the earlier backup, so one step back is kept.
    if (!previous.empty()) store.SetString(BackupKey, previous);
    // Stores the record written out afresh rather than the given text, so unknown elements and a
    // UTF-16 form do not reach the store.
    store.SetString(Key, ProfileXml::Write(data));
    if (!store.Flush()) {
        error = "the profile could not be written to " + store.Path();
        return false;
    }
    // The live record is replaced after the flush has succeeded, and without raising the level or
    // switch events.
    if (_Instance) _Instance->_Data = data;
    return true;
}

}  // namespace game
