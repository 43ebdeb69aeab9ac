#pragma once
// Test double of the share sheet: records each request (with the attached file's bytes as they were
// when it opened) and closes when the test calls Close.

#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/sdk/ShareSheet.h"

namespace engine {

class FakeShareSheet final : public ShareSheet {
public:
    struct Shared {
        ShareRequest request;
        std::vector<char> file;  // the attached file's bytes at the time of the share
    };

    void Share(const ShareRequest& request, std::function<void(bool)> closed) override {
        Shared s{request, {}};
        if (!request.FilePath.empty()) {
            std::ifstream in(request.FilePath, std::ios::binary);
            s.file.assign(std::istreambuf_iterator<char>(in), {});
        }
        shares.push_back(std::move(s));
        _Closed = std::move(closed);
    }
    /// The player closes the sheet.
    void Close() {
        if (auto c = std::move(_Closed)) c(true);
    }
    bool IsOpen() const { return static_cast<bool>(_Closed); }

    std::vector<Shared> shares;

private:
    std::function<void(bool)> _Closed;
};

}  // namespace engine
