/*
 * Runs the key-value store against real SQLite files in temporary folders, first in normal use,
 * then with files that are damaged, empty, locked, read-only, short of disk space or impossible to
 * create. The failure cases mostly prepare a file, put an obstacle in place, open the store and
 * compare what Open and Flush return with what stays readable and what lies on disk. They keep two
 * outcomes apart: a damaged file is moved aside and saving goes on in a new one, while an obstacle
 * leaves the file alone and turns saving off. A LogCapture has to exist before the call whose
 * messages it checks, and an obstacle has to end before the final reopen that shows what was
 * really saved.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Harness.h"

using engine::KeyValueStore;
using engine::LogLevel;
namespace fs = std::filesystem;

TEST(KeyValueStore, ValuesByKeyWithDefaultsSurviveAReopenOnceFlushed) {
    testing_support::TempDir dir;
    const std::string path = dir.File("store.db");
    {
        KeyValueStore s;
        ASSERT_TRUE(s.Open(path));
        EXPECT_EQ(s.GetString("ProfileData", "none"), "none");
        // Reading with a default does not store that default.
        EXPECT_FALSE(s.HasKey("ProfileData"));
        s.SetString("ProfileData", "<xml/>");
        s.SetString("quote", "it's \"fine\"; DROP TABLE kv; --");  // bound, never spliced into SQL
        s.SetString("empty", "");
        EXPECT_EQ(s.GetString("ProfileData"), "<xml/>");  // readable before the flush
        EXPECT_TRUE(s.Flush());
        // This value and the deletion below are left pending, so only Close can bring them to the
        // file. The reopen checks both.
        s.SetString("unflushed", "x");
        s.DeleteKey("empty");
        EXPECT_TRUE(s.HasKey("unflushed"));
        s.Close();  // closing flushes
    }
    // A second object has no memory of the first, so what it returns must come from the file.
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("ProfileData"), "<xml/>");
    EXPECT_EQ(s.GetString("quote"), "it's \"fine\"; DROP TABLE kv; --");
    EXPECT_EQ(s.GetString("unflushed"), "x");
    EXPECT_FALSE(s.HasKey("empty"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("ProfileData"));
}

namespace {

// The files in `dir` whose names start with `prefix`.
std::vector<std::string> FilesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        // rfind limited to position 0 can match only at the start, which makes this a prefix test.
        // A prefix of "store.db" therefore also finds "store.db-wal" and "store.db.damaged-"
        // names.
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
}

// Read in binary mode for an exact comparison. A file that cannot be opened gives an empty string,
// not an error.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A closed store holding a profile-sized value and a counter.
void MakeStore(const std::string& path) {
    // The store is closed by its destructor on return, so callers can alter or lock the file with
    // no connection left open. A failed ASSERT leaves only this helper, not the calling test.
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetString("ProfileData", std::string(3000, 'p'));
    s.SetString("Level", "7");
    ASSERT_TRUE(s.Flush());
}

// Tries opening quickly: the tests' locks and faults do not go away by waiting.
class QuickRetries {
public:
    // SetRetryPolicy hands back the policy it replaces, and the destructor restores it. The policy
    // belongs to the class, not to one store, so this object must exist before the Open it is
    // meant to speed up and must not outlive the test.
    QuickRetries() : _Old(KeyValueStore::SetRetryPolicy({2, 10, 50})) {}
    ~QuickRetries() { KeyValueStore::SetRetryPolicy(_Old); }

private:
    KeyValueStore::RetryPolicy _Old;
};

}  // namespace

TEST(KeyValueStore, OnlyADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
    };
    const std::vector<Case> cases = {
        {"not a database",
         [](const std::string& path) {
             std::ofstream(path, std::ios::binary)
                 << "this is not a database, it is a player's lost progress" << std::string(5000, 'x');
         }},
        {"cut short",
         [](const std::string& path) {
             MakeStore(path);
             // Half the size plus 100 bytes ends inside a page: a file of 12288 bytes, for
             // example, is cut to 6244, which is no multiple of 4096.
             fs::resize_file(path, fs::file_size(path) / 2 + 100);
         }},
        {"pages overwritten",
         [](const std::string& path) {
             MakeStore(path);
             // Opening for both reading and writing keeps the existing content, where a plain
             // output stream would empty the file first.
             std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
             // The write covers bytes 4104 to 7103. With 4096-byte pages the first page, which
             // holds the database header, stays intact, so the damage does not show from the
             // header alone.
             f.seekp(4096 + 8);  // inside the table's first page, past its header
             f << std::string(3000, '\x7f');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDir dir;
        const std::string path = dir.File("store.db");
        c.spoil(path);
        // Taken before Open, because Open moves the file away from this path.
        const std::string before = FileBytes(path);
        engine::LogCapture log;
        KeyValueStore s;
        EXPECT_TRUE(s.Open(path));
        EXPECT_TRUE(s.IsPersistent());
        EXPECT_FALSE(s.SavingOff());
        // The replacement must be a store that really saves, not just one that opens.
        s.SetString("k", "v");
        EXPECT_TRUE(s.Flush());

        std::vector<std::string> kept;
        // The -wal and -shm companions may be kept under the same prefix, so they are left out and
        // exactly one database file must remain.
        for (const auto& name : FilesStartingWith(dir.path(), "store.db.damaged-"))
            if (name.find("-wal") == std::string::npos && name.find("-shm") == std::string::npos)
                kept.push_back(name);
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(FileBytes(dir.File(kept[0])), before);  // the old bytes are untouched
        EXPECT_EQ(dir.File(kept[0]), s.KeptAsidePath());
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "is damaged"));
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "kept it as"));
    }
}

TEST(KeyValueStore, AnEmptyFileIsAnEmptyStoreAndSaysSo) {
    testing_support::TempDir dir;
    const std::string path = dir.File("store.db");
    std::ofstream(path, std::ios::binary).close();
    engine::LogCapture log;
    KeyValueStore s;
    EXPECT_TRUE(s.Open(path));
    // An empty file holds nothing worth keeping, so no copy is set aside and a warning is enough.
    EXPECT_TRUE(s.KeptAsidePath().empty());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "is an empty file"));
}

// A store locked, read-only or on a full disk is not damaged: it is never renamed or replaced, the
// session does not save, and once the obstacle is gone the saved values are all there.
TEST(KeyValueStore, ALockedStoreIsLeftAsItIsAndNothingIsSaved) {
    testing_support::TempDir dir;
    const std::string path = dir.File("store.db");
    MakeStore(path);
    QuickRetries quick;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still let other connections read. The exclusive
    // locking mode shuts them out too, so the store can neither read nor write.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        engine::LogCapture log;
        KeyValueStore s;
        EXPECT_FALSE(s.Open(path));
        EXPECT_TRUE(s.SavingOff());
        EXPECT_FALSE(s.SavingOffReason().empty());
        s.SetString("Level", "8");
        EXPECT_EQ(s.GetString("Level"), "8");  // play goes on in memory
        EXPECT_FALSE(s.Flush());
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "saving is off for this session"));
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "left as it is"));
    }
    // In exclusive locking mode a commit does not give the lock back; closing the connection does.
    // Both must happen before the reopen below.
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(FilesStartingWith(dir.path(), "store.db.damaged").empty());
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    // The 8 set during the locked session lived in memory only, so the file still says 7.
    EXPECT_EQ(s.GetString("Level"), "7");
    EXPECT_EQ(s.GetString("ProfileData"), std::string(3000, 'p'));
}

TEST(KeyValueStore, AReadOnlyFolderIsReadButNotWritten) {
    testing_support::TempDir dir;
    const std::string folder = dir.File("data");
    const std::string path = folder + "/store.db";
    fs::create_directories(folder);
    MakeStore(path);
    {
        // Declared first in the block and so destroyed last: the folder stays read-only until the
        // store has closed, and the closing is covered as well.
        testing_support::ReadOnlyFolder readOnly(folder);
        QuickRetries quick;
        engine::LogCapture log;
        KeyValueStore s;
        EXPECT_FALSE(s.Open(path));
        EXPECT_TRUE(s.SavingOff());
        EXPECT_TRUE(s.ReadFromFile());
        EXPECT_EQ(s.GetString("Level"), "7");
        EXPECT_EQ(s.GetString("ProfileData"), std::string(3000, 'p'));
        s.SetString("Level", "8");
        EXPECT_FALSE(s.Flush());
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "the saved progress was read, but saving is off"));
        EXPECT_FALSE(log.ContainsFragment(LogLevel::Error, "damaged"));
    }
    // The prefix also matches companion files and damaged copies, so a list of exactly this one
    // name shows that the session left nothing behind.
    EXPECT_EQ(FilesStartingWith(folder, "store.db"), std::vector<std::string>{"store.db"});
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("Level"), "7");
}

TEST(KeyValueStore, AFullDiskAtStartIsNeverTakenForDamage) {
    testing_support::TempDir dir;
    const std::string path = dir.File("store.db");
    MakeStore(path);
    const std::string before = FileBytes(path);
    {
        testing_support::FileSizeLimit full(0);
        QuickRetries quick;
        // Three starts in a row, because repeated failures must not add up to a verdict of damage.
        // Each start still reads the saved level.
        for (int start = 0; start < 3; ++start) {
            KeyValueStore s;
            EXPECT_FALSE(s.Open(path));
            EXPECT_TRUE(s.SavingOff());
            EXPECT_EQ(s.GetString("Level"), "7");
        }
    }
    EXPECT_TRUE(FilesStartingWith(dir.path(), "store.db.damaged").empty());
    EXPECT_EQ(FileBytes(path), before);
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("Level"), "7");
}

TEST(KeyValueStore, AWriteThatDoesNotFitFailsWholeAndLaterWritesGoOn) {
    testing_support::TempDir dir;
    const std::string path = dir.File("store.db");
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    s.SetString("Level", "7");
    ASSERT_TRUE(s.Flush());
    {
        // The limit is 256 KiB and the profile value below is 1 MiB, so the batch cannot fit,
        // although "Backup" and "Level" alone would.
        testing_support::FileSizeLimit full(256 * 1024);
        engine::LogCapture log;
        s.SetString("Backup", "small");
        s.SetString("ProfileData", std::string(1 << 20, 'p'));
        s.SetString("Level", "8");
        EXPECT_FALSE(s.Flush());  // never reported as saved, and not half saved either
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "Saved data store"));
    }
    s.SetString("Level", "9");
    EXPECT_TRUE(s.Flush());
    s.Close();
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("Level"), "9");
    // "Backup" was small enough to fit, so its absence shows that the failed batch was dropped as
    // a whole and that the later flush of "Level" did not bring it back.
    EXPECT_FALSE(s.HasKey("Backup"));
    EXPECT_FALSE(s.HasKey("ProfileData"));
}

TEST(KeyValueStore, AStoreThatCannotBeCreatedFallsBackToMemory) {
    testing_support::TempDir dir;
    const std::string blocker = dir.File("file");
    std::ofstream(blocker) << "a file where a folder should be";
    engine::LogCapture log;
    KeyValueStore s;
    // The path runs through a regular file, so no folder can be made there. Unlike a permission,
    // this stops every user, root included.
    EXPECT_FALSE(s.Open(blocker + "/store.db"));
    EXPECT_FALSE(s.IsPersistent());
    s.SetString("k", "v");
    EXPECT_EQ(s.GetString("k"), "v");  // play goes on for this session
    EXPECT_FALSE(s.Flush());           // and nothing claims it was saved
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "progress will not be saved"));
}

TEST(KeyValueStore, DefaultStoreLivesInTheDataFolder) {
    testing_support::Harness h;
    // The path and the data folder are both set before Default() is used here, so the store is
    // expected in this harness's folder. The flush then comes before the check for the file.
    KeyValueStore::SetDefaultPath("");
    engine::DataFolder::Set(h.dataDir());
    KeyValueStore::Default().SetString("a", "b");
    KeyValueStore::Default().Flush();
    EXPECT_TRUE(fs::exists(fs::path(h.dataDir()) / "store.db"));
}
