/*
 * Two scope guards make file writes fail: one takes away a folder's write permission, the other
 * lowers the process's file size limit. Each sets up its fault on construction and undoes it on
 * destruction, so the fault lasts as long as the object.
 */
#include "tests/support/FileFaults.h"

#include <linux/capability.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testing_support {

namespace {

// Turns the effective file-permission overrides of the calling thread off or back on (they stay
// permitted, so they can come back).
bool SetOverride(bool on) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (syscall(SYS_capget, &header, data) != 0) return false;
    const unsigned bits = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if (on)
        data[0].effective |= bits & data[0].permitted;
    else
        data[0].effective &= ~bits;
    return syscall(SYS_capset, &header, data) == 0;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string path) : _Path(std::move(path)) {
    chmod(_Path.c_str(), 0555);
    if (geteuid() == 0) _DroppedOverride = SetOverride(false);
}

ReadOnlyFolder::~ReadOnlyFolder() {
    if (_DroppedOverride) SetOverride(true);
    chmod(_Path.c_str(), 0755);
}

FileSizeLimit::FileSizeLimit(unsigned long long bytes) {
    signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &_Old);
    rlimit limit = _Old;
    // Only the soft limit moves; the hard limit stays as it was, so the destructor may raise the
    // soft limit again without privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &_Old);
}

}  // namespace testing_support
