#include "engine/sdk/ShareSheet.h"

#include "engine/core/Log.h"
#include "engine/sdk/ServiceSlot.h"

namespace engine {

namespace {

class OffShareSheet final : public ShareSheet {
public:
    void Share(const ShareRequest&, std::function<void(bool)> closed) override {
        Log::Warning("No share sheet: nothing was shared");
        // Runs before Share returns; without it a caller waiting for the sheet to close would wait
        // for good.
        if (closed) closed(false);
    }
};

using Slot = ServiceSlot<ShareSheet, OffShareSheet>;

}  // namespace

ShareSheet& ShareSheet::Current() {
    return Slot::Current();
}
void ShareSheet::SetCurrent(std::unique_ptr<ShareSheet> sheet) {
    Slot::Set(std::move(sheet));
}

}  // namespace engine
