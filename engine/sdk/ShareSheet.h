#pragma once
// The device's share sheet: hands a subject, a text and optionally an attached file to whatever the
// player picks to share with, and says when the sheet has gone.

#include <functional>
#include <memory>
#include <string>

namespace engine {

/// What one share hands over.
struct ShareRequest {
    std::string Subject;
    std::string Text;
    std::string FilePath;  // attached file (no content type given); empty for a text share
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;

    /// The installed sheet; with none installed, shares are dropped with a warning.
    static ShareSheet& Current();
    /// Installs the sheet the game uses; null turns sharing off.
    static void SetCurrent(std::unique_ptr<ShareSheet> sheet);

    /// Opens the sheet; `closed` runs on the main thread once it has gone, with whether it was shown.
    virtual void Share(const ShareRequest& request, std::function<void(bool shown)> closed) = 0;
};

}  // namespace engine
