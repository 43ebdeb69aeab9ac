// The player profile: saving and loading, the damaged-save rescue, resources, the free-hint countdown,
// the player id and the language a new player gets.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/DateTime.h"
#include "engine/device/SystemLanguage.h"
#include "engine/storage/KeyValueStore.h"
#include "game/common/Globals.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileXml.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Harness.h"

using engine::LogLevel;
using engine::SystemLanguage;
using engine::SystemLanguageType;
using game::DifferenceResourceName;
using game::LanguageType;
using game::Profile;

namespace {

// The tests drive the static Profile through its life: Initialize() makes a new record, Data()
// lends it for direct changes, Save() writes it as XML text into the key-value store and
// LoadProfile() reads it back. Release() followed by a load stands for a restart of the game. Text
// put straight into the store under "ProfileData" plays the save of an earlier run. The record,
// the clock and the device language are shared by the process, so SetUp fixes all three before a
// test touches the profile.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        Profile::Release();
        SetClock(engine::DateTime::FromCivil(2026, 12, 23, 10, 0, 0));
        SystemLanguage::SetOverride(SystemLanguageType::English);
    }
    void TearDown() override {
        Profile::Release();
        SystemLanguage::SetOverride(std::nullopt);
    }
    // The value is copied into the source, so time stands still until the next call. That makes
    // exact comparisons of time stamps possible.
    static void SetClock(double localSeconds) {
        engine::DateTime::SetSource([localSeconds] { return localSeconds; });
    }
    // Looked up at each call instead of being held, as one test changes the default path midway.
    static engine::KeyValueStore& Store() { return engine::KeyValueStore::Default(); }

    testing_support::Harness _Harness;
};

}  // namespace

TEST_F(ProfileTest, GlobalTimeCountsFromTheStartOf2017) {
    // Ten seconds past midnight on the first day gives 10, a value a float holds exactly.
    SetClock(engine::DateTime::FromCivil(2017, 1, 1, 0, 0, 10));
    EXPECT_EQ(game::Globals::GetGlobalTime(), 10.f);
}

TEST_F(ProfileTest, NewPlayerGetsTheNewRecordValues) {
    Profile::Initialize();
    const auto& d = Profile::Data();
    EXPECT_EQ(d.VersionInt, Profile::CurrentVersion);
    EXPECT_EQ(d.PlayerID, "guest");
    EXPECT_EQ(d.FreeHint, 3);
    EXPECT_TRUE(d.Sound && d.Music && d.Haptics);
    EXPECT_FALSE(d.IsFirstStart);
    // Exact equality holds because the clock is fixed: this call computes the same float that
    // Initialize() stored.
    EXPECT_EQ(d.FirstLaunch, game::Globals::GetGlobalTime());
    EXPECT_EQ(d.LastTime, d.FirstLaunch);
}

TEST_F(ProfileTest, SaveWithTimeThenLoadRestoresEveryField) {
    Profile::Initialize();
    // A reference to the live record, so the assignments below are what Save() writes. The values
    // are mostly chosen away from those of a new record, such as FreeHint 11 instead of 3, so that
    // a field lost on the way shows up as a difference.
    auto& d = Profile::Data();
    d.PlayerID = "0f8fad5b-d9cb-469f-a165-70867728950e";
    d.Segment = "B";
    d.Region = "Ukrainian";
    d.LastUpdated = "2026-12-24";
    d.Haptics = false;
    d.SocialNetworkType = game::SocialNetworkType::Facebook;
    d.rewarded_ads_watched = 4;
    d.rewarded_clicked = 2;
    d.Level = 17;
    d.Language = LanguageType::PtBr;
    d.Music = false;
    d.FirstLaunch = 311040000.f;
    d.LastRetentionDay = 7;
    d.FirstOpenShop = true;
    d.InviteCount = 3;
    d.TimestampLocal = 0.1f;
    d.Rated = true;
    d.FreeHint = 11;
    d.NextFreeHintTimer = 86400;
    d.GDPRAccepted = true;
    d.IsFirstStart = true;

    // A later clock for the save: LastTime takes the save's global time, in 32-second float steps.
    SetClock(engine::DateTime::FromCivil(2026, 12, 24, 8, 30, 0));
    // The argument true also stamps LastTime in the live record, which is why d shows the new time
    // right after the call.
    Profile::Save(true);
    // About 315 million seconds have passed since 2017. Between 2^28 and 2^29 neighbouring floats
    // lie 32 apart, so the stamp is compared with another GetGlobalTime() value, rounded the same
    // way, and not with the clock's own seconds.
    const float saveTime = game::Globals::GetGlobalTime();
    EXPECT_EQ(d.LastTime, saveTime);
    // This has to be a copy: d refers to the record that Release() drops.
    const game::ProfileData saved = d;

    Profile::Release();
    Profile::Initialize();
    // Initialize() alone gives a new record and does not read the store. Without this check, the
    // equality after LoadProfile() could come from a record that was never dropped.
    EXPECT_NE(Profile::Data(), saved);
    Profile::LoadProfile();
    EXPECT_EQ(Profile::Data(), saved);
    EXPECT_EQ(Profile::Data().LastTime, saveTime);
    EXPECT_EQ(_Harness.log().Count(LogLevel::Error), 0);
}

TEST_F(ProfileTest, MissingElementsLoadTheConstructorValues) {
    Store().SetString("ProfileData",
                      "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<ProfileData><VersionInt>1</VersionInt>"
                      "<Sound>true</Sound></ProfileData>");
    // The new record made here has Music on. Finding it off after the load shows that loading
    // replaces the whole record: an element that is missing takes the constructor's value, neither
    // the new player's nor the one in memory.
    Profile::Initialize();
    Profile::LoadProfile();
    EXPECT_EQ(Profile::Data().FreeHint, 3);
    EXPECT_FALSE(Profile::Music());
    EXPECT_TRUE(Profile::Sound());
}

TEST_F(ProfileTest, UnreadableSaveIsKeptAndLoggedBeforeANewRecordReplacesIt) {
    // Damaged in two ways: FreeHint is not a number and the root element is never closed.
    const std::string damaged = "<ProfileData><Level>12</Level><FreeHint>lots</FreeHint>";
    Store().SetString("ProfileData", damaged);
    Store().Flush();

    Profile::Initialize();
    Profile::LoadProfile();
    // The readable Level of 12 is not rescued either; one bad part refuses the whole document and
    // a new record takes its place.
    EXPECT_EQ(Profile::Data().Level, 0);
    const auto errors = _Harness.log().Texts(LogLevel::Error);
    ASSERT_GE(errors.size(), 2u);
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // first error begins with the marker line.
    EXPECT_EQ(errors[0].rfind("FIX Profile\n", 0), 0u) << errors[0];
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "kept under key <ProfileData.unreadable>"));

    Profile::Save(false);  // the new record takes the main key; the damaged text survives elsewhere
    EXPECT_EQ(Store().GetString(Profile::UnreadableKey), damaged);

    // A second, different damage does not overwrite the first kept text.
    Store().SetString("ProfileData", "garbage");
    // The first kept text still holds the key, so the second one goes under the same key with ".2"
    // added.
    Profile::LoadProfile();
    EXPECT_EQ(Store().GetString(Profile::UnreadableKey), damaged);
    EXPECT_EQ(Store().GetString(std::string(Profile::UnreadableKey) + ".2"), "garbage");
}

TEST_F(ProfileTest, ChangeResourceAmountNeverGoesBelowZero) {
    Profile::Initialize();
    const struct {
        DifferenceResourceName name;
        int start, amount, expected;
    } cases[] = {
        {DifferenceResourceName::Hint, 2, -5, 0}, {DifferenceResourceName::Hint, 7, -5, 2},
        {DifferenceResourceName::Hint, 3, 4, 7},  {DifferenceResourceName::Hint, 3, 0, 3},
        {DifferenceResourceName::Count, 3, 4, 3}, {DifferenceResourceName::None, 3, -4, 3},
    };
    // The start value is set afresh for each case. A Hint change of 2 - 5 stops at 0 instead of
    // -3, and 7 - 5 gives 2. Count and None name no resource the player holds, so FreeHint stays
    // at 3 whatever the amount.
    for (const auto& c : cases) {
        Profile::Data().FreeHint = c.start;
        Profile::ChangeResourceAmount(c.name, c.amount);
        EXPECT_EQ(Profile::Data().FreeHint, c.expected) << c.start << " " << c.amount;
    }
}

TEST_F(ProfileTest, FreeHintCountdown) {
    Profile::Initialize();
    auto& d = Profile::Data();
    d.NextFreeHintTimer = 30;
    d.FirstOpenShop = true;
    // 100 seconds pass with 30 left: the timer stops at 0 instead of going to -70, and reaching 0
    // clears the shop mark.
    Profile::UpdateFreeHintTimer(100);
    EXPECT_EQ(d.NextFreeHintTimer, 0);
    EXPECT_FALSE(d.FirstOpenShop);

    d.FirstOpenShop = true;
    Profile::UpdateFreeHintTimer(100);  // nothing to count down: the shop mark stays as it is
    EXPECT_EQ(d.NextFreeHintTimer, 0);
    EXPECT_TRUE(d.FirstOpenShop);

    d.NextFreeHintTimer = 86400;
    // The countdown is still running after this second, so the shop mark is left set.
    Profile::UpdateFreeHintTimer(1);
    EXPECT_EQ(d.NextFreeHintTimer, 86399);
    EXPECT_TRUE(d.FirstOpenShop);
}

TEST_F(ProfileTest, PlayerIdOnlyWhenItIsARealGuid) {
    Profile::Initialize();
    EXPECT_FALSE(Profile::PlayerID().has_value());  // "guest"
    Profile::Data().PlayerID = "00000000-0000-0000-0000-000000000000";
    EXPECT_FALSE(Profile::PlayerID().has_value());
    Profile::Data().PlayerID.reset();
    EXPECT_FALSE(Profile::PlayerID().has_value());
    // Braces and capitals are accepted, and the text comes back exactly as stored, not in a
    // normalised form.
    Profile::Data().PlayerID = "{0F8FAD5B-D9CB-469F-A165-70867728950E}";
    EXPECT_EQ(Profile::PlayerID(), "{0F8FAD5B-D9CB-469F-A165-70867728950E}");
}

TEST_F(ProfileTest, NewPlayerLanguageFollowsTheDevice) {
    const struct {
        SystemLanguageType device;
        LanguageType expected;
    } cases[] = {
        {SystemLanguageType::Russian, LanguageType::Ru},
        {SystemLanguageType::Belarusian, LanguageType::Ru},
        {SystemLanguageType::Ukrainian, LanguageType::Ru},
        {SystemLanguageType::French, LanguageType::Fr},
        {SystemLanguageType::Japanese, LanguageType::Jp},
        {SystemLanguageType::Korean, LanguageType::Ko},
        {SystemLanguageType::German, LanguageType::De},
        {SystemLanguageType::Portuguese, LanguageType::PtBr},
        {SystemLanguageType::Spanish, LanguageType::EsEu},
        {SystemLanguageType::Italian, LanguageType::It},
        {SystemLanguageType::Turkish, LanguageType::Tr},
        {SystemLanguageType::ChineseSimplified, LanguageType::ZhHans},
        {SystemLanguageType::ChineseTraditional, LanguageType::ZhHant},
        {SystemLanguageType::Chinese, LanguageType::En},
        {SystemLanguageType::Polish, LanguageType::En},
        {SystemLanguageType::Unknown, LanguageType::En},
    };
    // The language is chosen when a record is made, so the override has to be in place before
    // Initialize(), and the old record must be released first or there would be nothing to make.
    // Belarusian and Ukrainian devices get Russian; Chinese without a stated script, like Polish,
    // falls back to English.
    for (const auto& c : cases) {
        SystemLanguage::SetOverride(c.device);
        Profile::Release();
        Profile::Initialize();
        EXPECT_EQ(Profile::Data().Language, c.expected) << SystemLanguage::Name(c.device);
    }
}

TEST_F(ProfileTest, SwitchesAndLevelRaiseTheirNotifications) {
    Profile::Initialize();
    std::vector<std::string> seen;
    // The handlers write to a local vector by reference, while the events outlive this test. The
    // returned handles are kept so that both can be removed before the vector goes away.
    auto music =
        Profile::MusicChangedEvent.Add([&](bool on) { seen.push_back(on ? "music on" : "music off"); });
    auto level = Profile::LevelChangedEvent.Add([&](int l) { seen.push_back("level " + std::to_string(l)); });
    Profile::SetMusic(false);
    Profile::ChangeLevel(6);
    Profile::SetSound(false);  // nobody listens: skipped
    Profile::MusicChangedEvent.Remove(music);
    Profile::LevelChangedEvent.Remove(level);
    EXPECT_EQ(seen, (std::vector<std::string>{"music off", "level 6"}));
    EXPECT_FALSE(Profile::Music());
    EXPECT_FALSE(Profile::Sound());
    EXPECT_EQ(Profile::Data().Level, 6);

    Profile::SetLanguageIndex(static_cast<int>(LanguageType::Ko));
    // No language has index 99: the call logs the number and leaves Korean selected.
    Profile::SetLanguageIndex(99);
    EXPECT_EQ(Profile::LanguageIndex(), static_cast<int>(LanguageType::Ko));
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "<99>"));
}

TEST_F(ProfileTest, ImportRefusesAnUnreadableFileAndKeepsThePreviousTextOtherwise) {
    Profile::Initialize();
    Profile::Data().Level = 3;
    Profile::Save(false);
    // Kept for both halves of the test: a refused import must leave this text in place, and an
    // accepted one must move it to the backup key.
    const std::string before = Profile::StoredText();

    std::string error;
    // The text is checked before anything is stored, so the failure names the element, changes
    // nothing and makes no backup.
    EXPECT_FALSE(Profile::Import("<ProfileData><Level>x</Level></ProfileData>", error));
    EXPECT_NE(error.find("<Level>"), std::string::npos) << error;
    EXPECT_EQ(Profile::StoredText(), before);
    EXPECT_FALSE(Store().HasKey(Profile::BackupKey));

    // UTF-16 text with a byte-order mark, as a file written by another tool may be.
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"utf-16\"?><ProfileData><Level>8</Level></ProfileData>";
    // These two bytes mark little-endian UTF-16. The document is plain ASCII, so each character
    // becomes its own byte followed by a zero byte: '<' is stored as 3C 00.
    std::string utf16 = "\xFF\xFE";
    for (char c : doc) {
        utf16 += c;
        utf16 += '\0';
    }
    ASSERT_TRUE(Profile::Import(utf16, error)) << error;
    EXPECT_EQ(Store().GetString(Profile::BackupKey), before);
    EXPECT_EQ(Profile::Data().Level, 8);
    // Dropping the record and loading again shows that the import reached the store and not just
    // memory.
    Profile::Release();
    Profile::LoadProfile();
    EXPECT_EQ(Profile::Data().Level, 8);
    EXPECT_EQ(Profile::Data().FreeHint, 3);
}

TEST_F(ProfileTest, SaveBeforeInitialiseLeavesTheStoredProfileAlone) {
    Store().SetString("ProfileData", "<ProfileData><Level>9</Level></ProfileData>");
    // No record has been made or loaded yet, so there is nothing to write. Saving anyway would
    // replace the player's level 9.
    Profile::Save(true);
    EXPECT_EQ(Store().GetString("ProfileData"), "<ProfileData><Level>9</Level></ProfileData>");
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "nothing saved"));
}

TEST_F(ProfileTest, AnUnreadableSaveThatCannotBeKeptYetIsNeverOverwritten) {
    // The filler makes this text a little over 600 KiB. One copy fits under the limit of 1,048,576
    // bytes set below, but two need more than 1,228,800, so the store has no room to keep the
    // damaged text under a second key.
    const std::string damaged = "<ProfileData><Level>12</Level>" + std::string(600 * 1024, 'x');
    Store().SetString("ProfileData", damaged);
    // The damaged text must be on disk before the limit applies, or the test would fail for the
    // wrong reason.
    ASSERT_TRUE(Store().Flush());
    {
        testing_support::FileSizeLimit full(1 << 20);  // the disk fills up before the copy fits
        Profile::LoadProfile();
        // This change is made to the replacement record. It cannot be saved while the limit holds,
        // but it stays in memory and is what the last Save() writes.
        Profile::Data().Level = 1;
        Profile::Save(true);
        EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Error, "The profile was not saved"));
    }
    EXPECT_EQ(Store().GetString("ProfileData"), damaged);
    EXPECT_FALSE(Store().HasKey(Profile::UnreadableKey));
    // Once there is room, the copy is kept first and only then the new record is saved.
    Profile::Save(true);
    EXPECT_EQ(Store().GetString(Profile::UnreadableKey), damaged);
    EXPECT_NE(Store().GetString("ProfileData").find("<Level>1</Level>"), std::string::npos);
}

TEST_F(ProfileTest, ThePlayerIsToldOnceWhenASaveWasKeptAsideOrSavingIsOff) {
    const std::string folder = _Harness.dataDir();
    const std::string path = folder + "/store.db";
    // A store file that is not a database: kept aside as a file.
    engine::KeyValueStore::SetDefaultPath("");
    // The stream closes at the end of the statement, so the whole file is there when the path is
    // set again and the store opens it.
    std::ofstream(path, std::ios::binary) << "lost progress" << std::string(5000, 'x');
    engine::KeyValueStore::SetDefaultPath(path);
    Profile::LoadProfile();
    // Taking the notice also clears it, so a second call returns nothing until something new
    // happens.
    auto notice = Profile::TakeSaveNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->KeptAside);
    EXPECT_FALSE(notice->SavingOff);
    EXPECT_NE(notice->Detail.find("store.db.damaged-"), std::string::npos);
    EXPECT_NE(notice->Text().find("could not be read"), std::string::npos);
    EXPECT_FALSE(Profile::TakeSaveNotice()) << "told once";
    EXPECT_TRUE(_Harness.log().ContainsFragment(LogLevel::Warning, "To the player: Your saved progress"));

    // A profile text that does not read: kept under another key.
    Store().SetString("ProfileData", "<ProfileData><Level>many</Level></ProfileData>");
    Profile::LoadProfile();
    notice = Profile::TakeSaveNotice();
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->KeptAside);
    EXPECT_NE(notice->Detail.find(Profile::UnreadableKey), std::string::npos);

    // A read-only data folder: the save is read, and the player hears that nothing is saved.
    Profile::Data().Level = 6;
    // Level 6 has to reach the store while the folder can still be written; it is what the
    // read-only load finds.
    Profile::Save(false);
    engine::KeyValueStore::SetDefaultPath("");
    {
        testing_support::ReadOnlyFolder readOnly(folder);
        // SetRetryPolicy() returns the policy it replaces, so this holds the earlier one, not the
        // one just set. Passing it back after the load restores it.
        const auto quick = engine::KeyValueStore::SetRetryPolicy({1, 0, 50});
        engine::KeyValueStore::SetDefaultPath(path);
        Profile::LoadProfile();
        engine::KeyValueStore::SetRetryPolicy(quick);
        EXPECT_EQ(Profile::Data().Level, 6);
        notice = Profile::TakeSaveNotice();
        ASSERT_TRUE(notice);
        EXPECT_FALSE(notice->KeptAside);
        EXPECT_TRUE(notice->SavingOff);
        EXPECT_NE(notice->Text().find("cannot be saved"), std::string::npos);
        // This level lives only in memory. The load after the folder is writable again gives 6,
        // which shows that the save below stored nothing.
        Profile::Data().Level = 7;
        Profile::Save(true);  // said once at start-up, not at every save
        EXPECT_FALSE(_Harness.log().ContainsFragment(LogLevel::Error, "could not be written"));
        engine::KeyValueStore::SetDefaultPath("");
    }
    engine::KeyValueStore::SetDefaultPath(path);
    Profile::LoadProfile();
    EXPECT_EQ(Profile::Data().Level, 6);
    EXPECT_FALSE(Profile::TakeSaveNotice());
}
