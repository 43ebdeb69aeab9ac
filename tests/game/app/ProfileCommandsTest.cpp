// Export and import of a player's save as files.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/app/ProfileCommands.h"
#include "game/profile/Profile.h"
#include "tests/support/Harness.h"

using game::Profile;
using game::ProfileCommands;

namespace {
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
    Profile::Release();
    Profile::Initialize();
    Profile::Data().Level = 12;
    Profile::Save(false);

    std::string error;
    ASSERT_TRUE(ProfileCommands::Export(dir.File("save.xml"), error)) << error;
    EXPECT_EQ(ReadAll(dir.File("save.xml")), Profile::StoredText());

    Profile::Reset();
    ASSERT_TRUE(ProfileCommands::Import(dir.File("save.xml"), error)) << error;
    EXPECT_EQ(Profile::Data().Level, 12);

    EXPECT_FALSE(ProfileCommands::Import(dir.File("missing.xml"), error));
    EXPECT_NE(error.find("missing.xml"), std::string::npos);
    EXPECT_FALSE(ProfileCommands::Export(dir.File("no/such/folder/save.xml"), error));
    Profile::Release();
}
