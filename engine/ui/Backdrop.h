#pragma once
// A still of what lies below a full-screen modal layer. While frozen, the frame is captured once, right
// after the layer's graphic (its veil, on this object) has been drawn over everything below it; later
// frames draw that still instead of the cameras and of every UI graphic up to and including the veil, so
// a dialog over a paused scene costs about a frame copy plus the dialog itself. The still is dropped when
// the freeze ends, the screen changes size or any camera moves (a new one is taken once the cameras
// have been still for a frame), and by Invalidate() when something behind changes. With several frozen
// layers the one frozen last is used.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {

class Digest;
class Graphic;
class RenderDevice;
class Texture;

class Backdrop : public Component {
public:
    Backdrop() = default;
    Backdrop(const Backdrop& o) : Component(o) {}

    /// Starts (true) or ends (false) the freeze; dialogs freeze once fully open.
    void SetFreeze(bool freeze);
    bool frozen() const { return _Frozen; }
    /// Whether a still is held now (tests).
    bool HasStill() const { return _Still != nullptr; }
    /// Drops every still: the next frame draws everything and takes new ones.
    static void Invalidate();

    /// Joins the frame drawing.
    void OnEnable() override;
    /// Drops the still when the layer goes away.
    void OnDisable() override;

    // Render internals, called by the render system and the canvases while drawing a frame.
    /// Before the cameras: draws the still of the top frozen layer and returns true (the cameras are then
    /// skipped), or returns false.
    static bool DrawStill(RenderDevice& device);
    /// Whether a canvas graphic is covered by the still drawn this frame (and so is not drawn); the veil
    /// itself is the last one covered.
    static bool Covered(const Graphic* graphic);
    /// After a graphic was drawn: takes the still when it is the veil of a layer waiting for one.
    static void AfterDraw(const Graphic* graphic, RenderDevice& device);
    /// After the canvases: a still whose veil was not reached is dropped.
    static void EndFrame();
    /// Adds the layers' freeze and still state to a frame digest.
    static void DigestStill(Digest& digest);
    /// Whether a frozen layer still waits for its still (the next frame is drawn whole for it to read).
    static bool StillPending();

private:
    struct CameraPose {
        Vector3 position;
        float size = 0.f;
        Rect rect;
        bool mirror = false;
        bool operator==(const CameraPose&) const = default;
    };
    static std::vector<CameraPose> Cameras();
    static Backdrop* Top();
    const Graphic* Veil() const;

    bool _Frozen = false;
    std::uint64_t _FrozenAt = 0;
    std::shared_ptr<Texture> _Still;
    std::vector<CameraPose> _StillCameras;
    static inline std::uint64_t _FreezeSequence = 0;
    static inline std::vector<WeakRef<Backdrop>> _Layers;  // frozen layers
    static inline const Graphic* _CoverUntil = nullptr;    // this frame: the veil the still covers up to
    static inline std::vector<CameraPose> _LastCameras;    // the cameras as the previous frame drew them
    static inline bool _CamerasSettled = false;            // unchanged since the previous frame
};

}  // namespace engine
