#pragma once
// The spinner panel shown while a block asks for it. Only UIManager shows and hides it.

#include "engine/core/WeakRef.h"
#include "game/ui/Dialog.h"

namespace game {

class LoaderDialog : public Dialog {
public:
    /// The live spinner, or null.
    static LoaderDialog* Instance() { return _Instance.Get(); }

    /// Creation: becomes the live spinner and hides itself.
    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::WeakRef<LoaderDialog> _Instance;
};

}  // namespace game
