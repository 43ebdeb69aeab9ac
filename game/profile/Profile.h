#pragma once
// The single player profile: the record ProfileData, kept as an XML document in the key-value store
// under "ProfileData". Static operations only; the profile lives for the whole run. Nothing here saves
// unless it says so.
//
// A stored text that cannot be read is kept under "ProfileData.unreadable" (or ".unreadable.2", ...
// when an earlier one is still there) before the game goes on with a new record, so a damaged save is
// never overwritten and lost: until the kept copy is on disk, Save writes nothing.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Event.h"
#include "game/profile/DifferenceResourceName.h"
#include "game/profile/ProfileData.h"

namespace game {

class Profile {
public:
    static constexpr int CurrentVersion = 1;
    /// The key under which an import keeps the text it replaced.
    static constexpr const char* BackupKey = "ProfileData.backup";
    /// The key under which an unreadable stored text is kept.
    static constexpr const char* UnreadableKey = "ProfileData.unreadable";

    static inline engine::Event<int> LevelChangedEvent;     // raised by ChangeLevel with the new level
    static inline engine::Event<bool> MusicChangedEvent;    // raised when Music is set
    static inline engine::Event<bool> SoundChangedEvent;    // raised when Sound is set
    static inline engine::Event<bool> HapticsChangedEvent;  // raised when Haptics is set
    static inline engine::Event<int> SavedEvent;            // raised with Level once a save is on disk

    /// What the player is told once about their save after start-up: a save that could not be read was
    /// kept aside, or nothing is saved this session. The start-up message shows it; the log has it too.
    struct SaveNotice {
        bool KeptAside = false;  // a save that could not be read was kept (Detail: where)
        bool SavingOff = false;  // the store cannot be written this session (Detail: why)
        std::string Detail;
        /// The message in plain words.
        std::string Text() const;
    };
    /// The notice of the last LoadProfile, handed out once; nothing when all was well.
    static std::optional<SaveNotice> TakeSaveNotice();

    /// The profile, or null before Initialize.
    static Profile* Instance() { return _Instance.get(); }
    /// Creates the profile with a new record (start-up, before LoadProfile); nothing when it exists.
    static void Initialize();
    /// Replaces the record with the stored one (a new record when nothing readable is stored).
    static void LoadProfile();
    /// Stores the record and flushes the store; withTime first sets LastTime to the global time. Before
    /// Initialize it logs an error and stores nothing.
    static void Save(bool withTime);
    /// LastTime in double precision: the global time of the last timed save of this run when LastTime
    /// still holds it, else LastTime as stored.
    static double LastTimeExact();
    /// Sets LastTime (kept in double precision for this run as well).
    static void SetLastTime(double globalTime);
    /// Replaces the record with a new one and saves it.
    static void Reset();
    /// The current record (the profile is initialised first if it was not).
    static ProfileData& Data();

    /// The record's Language as an integer; setting an index outside the languages is logged and ignored.
    static int LanguageIndex();
    static void SetLanguageIndex(int index);
    /// Sets Level and raises LevelChangedEvent.
    static void ChangeLevel(int level);
    /// The switches; setting one stores it and raises its notification.
    static bool Music();
    static void SetMusic(bool on);
    static bool Sound();
    static void SetSound(bool on);
    static bool Haptics();
    static void SetHaptics(bool on);
    /// Adds `amount` hints (only Hint is handled); a negative amount never takes FreeHint below 0.
    static void ChangeResourceAmount(DifferenceResourceName resourceName, int amount);
    /// The record's PlayerID when it is a GUID other than the all-zero one; else no value.
    static std::optional<std::string> PlayerID();
    /// True when Level has reached the number of configured levels.
    static bool IsAllLevelCompleted();
    /// Counts the shop's free-hint wait down by `seconds`; reaching 0 clears FirstOpenShop.
    static void UpdateFreeHintTimer(int seconds);

    /// The stored document as it is (empty when nothing is stored); the export command writes it.
    static std::string StoredText();
    /// Stores a profile document from outside (the import command): refused with the reason in `error`
    /// when it is not a readable profile, else the previous stored text goes under BackupKey, the record
    /// read from it is stored and flushed, and a live profile takes it over.
    static bool Import(const std::string& text, std::string& error);

    /// Drops the profile (tests, shutdown).
    static void Release() {
        _Instance.reset();
        _Notice.reset();
        _UnkeptText.clear();
    }

private:
    static constexpr const char* Key = "ProfileData";

    static ProfileData LoadData();
    static ProfileData Create();
    static bool KeepUnreadable(const std::string& text);
    void ConvertAndInitializeProfile();

    ProfileData _Data;
    double _LastTimeExact = -1.0;  // the exact value behind _Data.LastTime, when this run set it
    static inline std::unique_ptr<Profile> _Instance;
    static inline std::optional<SaveNotice> _Notice;
    static inline std::string _UnkeptText;     // an unreadable stored text not yet kept on disk
    static inline std::string _ToldKeptAside;  // the kept-aside store file the player was told of
};

}  // namespace game
