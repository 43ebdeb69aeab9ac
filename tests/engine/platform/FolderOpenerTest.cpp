// Opening one of the game's folders: only an existing folder, always as a percent-encoded file: URL, so
// nothing in a path can reach the opener as anything but a path.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FolderOpener.h"
#include "tests/support/Harness.h"
#include "tests/support/RecordingSystemServices.h"

using engine::FolderOpener;

TEST(FolderOpener, PathsBecomeFileUrlsWithEveryOddByteEncoded) {
    const struct {
        const char* path;
        const char* url;
    } cases[] = {
        {"/home/ann/.local/share/diffgame/cache", "file:///home/ann/.local/share/diffgame/cache"},
        {"/tmp/a b", "file:///tmp/a%20b"},
        {"/tmp/caf\xc3\xa9", "file:///tmp/caf%C3%A9"},
        {"/tmp/x;rm -rf ~/$(id)`w`|&>", "file:///tmp/x%3Brm%20-rf%20~/%24%28id%29%60w%60%7C%26%3E"},
        {"/tmp/%41?#", "file:///tmp/%2541%3F%23"},
    };
    for (const auto& c : cases) EXPECT_EQ(FolderOpener::FileUrl(c.path), c.url) << c.path;
}

TEST(FolderOpener, OnlyAnExistingFolderIsOpened) {
    testing_support::Harness h;
    testing_support::TempDir dir;
    testing_support::RecordingSystemServices system;
    const std::vector<std::string>& opened = system.opened();
    std::ofstream(dir.File("file.txt")) << "x";
    EXPECT_FALSE(FolderOpener::Open(dir.File("file.txt")));
    EXPECT_FALSE(FolderOpener::Open(dir.File("missing")));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(FolderOpener::Open(dir.path()));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("file:///", 0), 0u);
}
