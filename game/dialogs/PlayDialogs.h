#pragma once
// Builds the dialogs of the play scene that sit over play (hidden until opened): the options panel, the
// exit question, the rating offer, the invitation goal and the consent dialog; and, for the screens
// that use them, the intro panel and the consent dialog alone. Layouts are in the dialog layer's
// 1920x1080 units.

#include "engine/core/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class ExitDialog;
class GDPRDialog;
class InviteDialog;
class PauseDialog;
class RateUsDialog;
class StartDialog;

class PlayDialogs {
public:
    struct Built {
        engine::WeakRef<PauseDialog> Pause;
        engine::WeakRef<ExitDialog> Exit;
        engine::WeakRef<RateUsDialog> RateUs;
        engine::WeakRef<InviteDialog> Invite;
        engine::WeakRef<GDPRDialog> GDPR;
    };

    /// Builds them under `layer` (a dialog layer of a canvas), inside a scene builder.
    static Built Build(engine::GameObject* layer);
    /// The consent dialog alone (start-up's question).
    static GDPRDialog* BuildGDPR(engine::GameObject* layer);
    /// The intro panel; it shows itself when first enabled.
    static StartDialog* BuildStart(engine::GameObject* layer);
};

}  // namespace game
