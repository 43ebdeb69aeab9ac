#pragma once
// File-system faults for tests, without mounting anything:
// - ReadOnlyFolder makes a folder unwritable (chmod; as root, whose rights ignore modes, it also drops
//   the calling thread's file-permission override while it lives);
// - FileSizeLimit makes every write that would grow a file past `bytes` fail (RLIMIT_FSIZE, the signal
//   it raises ignored), which is what a full disk looks like to the code that writes.

#include <sys/resource.h>

#include <string>

namespace testing_support {

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string path);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string _Path;
    bool _DroppedOverride = false;
};

class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _Old{};
};

}  // namespace testing_support
