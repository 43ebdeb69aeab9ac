// The whole-file reader: every kind of file has a size limit, and what is not a file is refused.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/TextFile.h"
#include "tests/support/Harness.h"

using engine::FileKind;
using engine::TextFile;

TEST(TextFile, ReadsWholeFilesUpToTheirKindsLimitAndRefusesTheRest) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("ten"), std::ios::binary) << "0123456789";
    std::ofstream(dir.File("eleven"), std::ios::binary) << "0123456789!";
    const FileKind tiny{"tiny file", 10};
    struct Case {
        std::string path;
        FileKind kind;
        const char* says;  // empty: read
    };
    const Case cases[] = {
        {dir.File("ten"), tiny, ""},
        {dir.File("eleven"), tiny, "is larger than the 10 bytes a tiny file may have"},
        {dir.File("missing"), tiny, "cannot be read (No such file or directory)"},
        {dir.path(), tiny, "is a directory, not a tiny file"},
        // A device has no size to check first: it is read until the limit and no further.
        {"/dev/zero", engine::FileKinds::LevelFile, "is larger than the 16 MB a level file may have"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        const auto text = TextFile::Read(c.path, c.kind, error);
        if (*c.says == 0) {
            ASSERT_TRUE(text) << error;
            EXPECT_EQ(*text, "0123456789");
        } else {
            EXPECT_FALSE(text);
            EXPECT_EQ(error, c.says);
        }
    }
}
