// Where the shipped data is found: beside an installed program, in the build tree above it, or in
// $DIFFGAME_ASSETS, in that order; a folder counts only with config/settings.json in it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/AssetFolder.h"
#include "tests/support/Harness.h"

namespace {

void MakeAssets(const std::string& folder) {
    std::filesystem::create_directories(folder + "/config");
    std::ofstream(folder + "/config/settings.json") << "{}";
}

TEST(AssetFolder, InstallThenBuildTreeThenTheEnvironment) {
    testing_support::TempDir dir;
    const std::string root = dir.path();
    MakeAssets(root + "/prefix/share/diffgame/assets");
    MakeAssets(root + "/build/assets");
    MakeAssets(root + "/elsewhere");
    std::filesystem::create_directories(root + "/empty/config");  // no settings file: does not count
    const std::string env = root + "/elsewhere";

    using engine::AssetFolder;
    EXPECT_EQ(AssetFolder::Find(root + "/prefix/bin/diffgame", env.c_str()),
              root + "/prefix/share/diffgame/assets");
    EXPECT_EQ(AssetFolder::Find(root + "/build/game/app/diffgame", env.c_str()), root + "/build/assets");
    EXPECT_EQ(AssetFolder::Find(root + "/build/diffgame", env.c_str()), root + "/build/assets");
    EXPECT_EQ(AssetFolder::Find("/nowhere/bin/diffgame", env.c_str()), env);
    EXPECT_EQ(AssetFolder::Find("/nowhere/bin/diffgame", (root + "/empty").c_str()), "");
    EXPECT_EQ(AssetFolder::Find("/nowhere/bin/diffgame", nullptr), "");
    EXPECT_EQ(AssetFolder::Find("", env.c_str()), env);
}

}  // namespace
