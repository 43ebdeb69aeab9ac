// Export and import of a player's save as files.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/KeyValueStore.h"
#include "game/app/ProfileCommands.h"
#include "game/profile/Profile.h"
#include "tests/support/FileFaults.h"
#include "tests/support/Harness.h"

using game::Profile;
using game::ProfileCommands;

namespace {
// Reads in binary, so comparisons see the bytes as written. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(ProfileCommands, ExportWritesTheStoredDocumentAndImportRestoresIt) {
    testing_support::Harness harness;
    testing_support::TempDir dir;
    // The profile is static state shared between tests, so it is released before being initialized
    // here and again at the end.
    Profile::Release();
    Profile::Initialize();
    Profile::Data().Level = 12;
    Profile::Save(false);

    std::string error;
    ASSERT_TRUE(ProfileCommands::Export(dir.File("save.xml"), error)) << error;
    EXPECT_EQ(ReadAll(dir.File("save.xml")), Profile::StoredText());

    // Drops the level held in memory, so the 12 expected below has to come from the imported file.
    Profile::Reset();
    ASSERT_TRUE(ProfileCommands::Import(dir.File("save.xml"), error)) << error;
    EXPECT_EQ(Profile::Data().Level, 12);

    EXPECT_FALSE(ProfileCommands::Import(dir.File("missing.xml"), error));
    EXPECT_NE(error.find("missing.xml"), std::string::npos);
    EXPECT_FALSE(ProfileCommands::Export(dir.File("no/such/folder/save.xml"), error));
    Profile::Release();
}

TEST(ProfileCommands, ExportWritesThroughALinkAndNeverReplacesIt) {
    testing_support::Harness harness;
    testing_support::TempDir dir;
    Profile::Release();
    Profile::Initialize();
    Profile::Save(false);
    std::ofstream(dir.File("target.xml")) << "old";
    std::filesystem::create_symlink(dir.File("target.xml"), dir.File("link.xml"));
    std::string error;
    ASSERT_TRUE(ProfileCommands::Export(dir.File("link.xml"), error)) << error;
    // Writing a temporary file and renaming it over the path would replace the link and leave
    // "old" in the target; this check and the next rule that out.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link.xml")));
    EXPECT_EQ(ReadAll(dir.File("target.xml")), Profile::StoredText());
    // The device accepts writes, so without a check on the file type the export would report
    // success with nothing kept.
    EXPECT_FALSE(ProfileCommands::Export("/dev/null", error));
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    Profile::Release();
}

TEST(ProfileCommands, AReadOnlyDataFolderStillExportsAndRefusesAnImportForWhatItIs) {
    testing_support::Harness harness;
    testing_support::TempDir dir;
    Profile::Release();
    Profile::Initialize();
    Profile::Data().Level = 5;
    Profile::Save(false);
    std::string error;
    ASSERT_TRUE(ProfileCommands::Export(dir.File("save.xml"), error)) << error;
    const std::string saved = Profile::StoredText();
    engine::KeyValueStore::SetDefaultPath("");
    Profile::Release();
    {
        // The block ends this object's lifetime before the last Release and before the harness is
        // destroyed.
        testing_support::ReadOnlyFolder readOnly(harness.dataDir());
        // The retry policy is static too, so the old one is kept and put back at the end of the
        // block.
        const auto old = engine::KeyValueStore::SetRetryPolicy({1, 0, 50});
        engine::KeyValueStore::SetDefaultPath(harness.dataDir() + "/store.db");
        // Nothing calls Initialize after the Release above, so the export must work from the store
        // in the read-only folder.
        ASSERT_TRUE(ProfileCommands::Export(dir.File("again.xml"), error)) << error;
        EXPECT_EQ(ReadAll(dir.File("again.xml")), saved);
        EXPECT_FALSE(ProfileCommands::Import(dir.File("save.xml"), error));
        EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
        // The refusal must blame the store that cannot be written, not the import file, which was
        // exported moments ago.
        EXPECT_EQ(error.find("not a readable profile"), std::string::npos) << "the file is fine: " << error;
        engine::KeyValueStore::SetDefaultPath("");
        engine::KeyValueStore::SetRetryPolicy(old);
    }
    Profile::Release();
}
