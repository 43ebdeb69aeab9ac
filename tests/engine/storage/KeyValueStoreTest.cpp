#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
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
        EXPECT_FALSE(s.HasKey("ProfileData"));
        s.SetString("ProfileData", "<xml/>");
        s.SetString("quote", "it's \"fine\"; DROP TABLE kv; --");  // bound, never spliced into SQL
        s.SetString("empty", "");
        EXPECT_EQ(s.GetString("ProfileData"), "<xml/>");  // readable before the flush
        EXPECT_TRUE(s.Flush());
        s.SetString("unflushed", "x");
        s.DeleteKey("empty");
        EXPECT_TRUE(s.HasKey("unflushed"));
        s.Close();  // closing flushes
    }
    KeyValueStore s;
    ASSERT_TRUE(s.Open(path));
    EXPECT_EQ(s.GetString("ProfileData"), "<xml/>");
    EXPECT_EQ(s.GetString("quote"), "it's \"fine\"; DROP TABLE kv; --");
    EXPECT_EQ(s.GetString("unflushed"), "x");
    EXPECT_FALSE(s.HasKey("empty"));
    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("ProfileData"));
}

TEST(KeyValueStore, ADamagedFileIsKeptAsideAndAFreshStoreStarts) {
    testing_support::TempDir dir;
    const std::string path = dir.File("store.db");
    {
        std::ofstream f(path, std::ios::binary);
        f << "this is not a database, it is a player's lost progress" << std::string(5000, 'x');
    }
    engine::LogCapture log;
    KeyValueStore s;
    EXPECT_TRUE(s.Open(path));
    EXPECT_TRUE(s.IsPersistent());
    s.SetString("k", "v");
    EXPECT_TRUE(s.Flush());

    int kept = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        if (name.rfind("store.db.damaged-", 0) == 0 && name.find("-wal") == std::string::npos) {
            ++kept;
            std::ifstream in(e.path(), std::ios::binary);
            std::string head(20, '\0');
            in.read(head.data(), 20);
            EXPECT_EQ(head, "this is not a databa");  // the old bytes are untouched
        }
    }
    EXPECT_EQ(kept, 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "could not be read"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "kept it as"));
}

TEST(KeyValueStore, AStoreThatCannotBeCreatedFallsBackToMemory) {
    testing_support::TempDir dir;
    const std::string blocker = dir.File("file");
    std::ofstream(blocker) << "a file where a folder should be";
    engine::LogCapture log;
    KeyValueStore s;
    EXPECT_FALSE(s.Open(blocker + "/store.db"));
    EXPECT_FALSE(s.IsPersistent());
    s.SetString("k", "v");
    EXPECT_EQ(s.GetString("k"), "v");  // play goes on for this session
    EXPECT_FALSE(s.Flush());           // and nothing claims it was saved
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "progress will not be saved"));
}

TEST(KeyValueStore, DefaultStoreLivesInTheDataFolder) {
    testing_support::Harness h;
    KeyValueStore::SetDefaultPath("");
    engine::DataFolder::Set(h.dataDir());
    KeyValueStore::Default().SetString("a", "b");
    KeyValueStore::Default().Flush();
    EXPECT_TRUE(fs::exists(fs::path(h.dataDir()) / "store.db"));
}
