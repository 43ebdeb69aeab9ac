#pragma once
// Hands a text, optionally with a picture of the screen as it is, to the device's share sheet; the play
// screen, the pause dialog and the invite dialog use it. Callers set Subject and ShareMessage just before
// they start a share. A screenshot that cannot be made or written is logged and the player is told that
// nothing was shared.

#include <functional>
#include <string>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/Coroutine.h"

namespace game {

class NativeShareManager : public engine::Component {
public:
    /// Told once a share has ended: whether the share sheet was shown.
    using Closed = std::function<void(bool shared)>;

    static constexpr const char* ScreenshotName = "shared img.png";  // in the game's cache folder

    std::string Subject;       // subject line of the next share
    std::string ShareMessage;  // text of the next share

    /// The live manager, or null.
    static NativeShareManager* Instance() { return _Instance.Get(); }

    /// Creation: becomes Instance (a second live one logs an error and stays idle).
    void Awake() override;
    void OnDestroy() override;

    /// Once this frame has been drawn, writes it as "shared img.png" (replacing an earlier one) and opens
    /// the share sheet with it, Subject and ShareMessage.
    static void TakeSSAndShare(Closed closed = {});
    /// One frame later, opens the share sheet with Subject and ShareMessage only.
    static void ShareMessageOnly(Closed closed = {});

    /// Where the screenshot goes ("" when the cache folder cannot be used).
    static std::string ScreenshotPath();

private:
    engine::Coroutine ScreenshotSequence(Closed closed);
    engine::Coroutine MessageSequence(Closed closed);
    void Open(const std::string& file, Closed closed);
    static void Failed(const std::string& why, Closed closed);
    /// The live, active manager; without one, logged and `closed` told at once.
    static NativeShareManager* LiveOrTell(Closed& closed);

    static inline engine::WeakRef<NativeShareManager> _Instance;
};

}  // namespace game
