#pragma once
// The dark overlay of a flashlight level over one picture: a mesh that covers the picture camera's view
// with a square window around a movable light spot, a test whether a tap lies inside the light, and the
// fade that lifts the dark ("_Opacity" rises while the light grows over the whole picture) and brings it
// back. The light spot follows a screen position and sits a fixed distance above it, so a finger does
// not cover what it lights. Nothing is drawn until Initialize hands it the picture camera.
//
// The overlay is built in world units around the camera's view (and AlsoCover). When the camera is moved
// or zoomed afterwards, the overlay is rebuilt for the new view and the light stays at the same screen
// position.

#include <array>
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Mesh;
class MeshRenderer;
class Texture;
}  // namespace engine

namespace game {

class HogFlashlight : public engine::Component {
public:
    enum class State { Normal = 0, Grow = 1, Shrink = 2, Big = 3 };

    static constexpr float RelativeRadius = 0.3f;  // light radius as a fraction of the view's full height
    static constexpr float AnimTime = 0.5f;        // seconds of a fade

    /// World rectangle the overlay covers besides the camera's view (the whole picture, so another
    /// camera on the picture, such as the overview map, shows it dark too); empty: the view only.
    engine::Rect AlsoCover{0.f, 0.f, 0.f, 0.f};

    /// Creation: takes the object's mesh renderer (adding one when the object has none) and the id of
    /// "_Opacity".
    void Awake() override;
    /// Once the picture camera has its place: builds the overlay for its view, the light's size and
    /// offset, and puts the light spot on the view's centre.
    void Initialize(engine::Camera* worldCamera);
    /// Points the light at a screen position (clamped to the screen); the spot sits above it.
    void SetPosition(engine::Vector2 center);
    /// Moves the pointed position by a screen delta (a finger dragging the light).
    void SetDeltaPosition(engine::Vector2 delta);
    /// World position (x, y) of the light spot.
    engine::Vector2 Center() const { return {_Center.x, _Center.y}; }
    /// Puts the light spot at a world position and redraws (the pointed position is not changed).
    void Center(engine::Vector2 value);
    /// Whether the screen position lies inside the light: within radius² × multiplier of the spot, or
    /// anywhere while the light is grown or fading.
    bool InRadius(engine::Vector2 pos, float multiplier) const;
    /// Starts the fade that lifts the dark (restarts it during a fade).
    void Grow();
    /// Starts the fade that brings the dark back (restarts it during a fade).
    void Shrink();

    /// Every frame: advances a running fade.
    void Update() override;
    /// After the cameras have moved: rebuilds the overlay when its camera's view changed.
    void LateUpdate() override;

    State state() const { return _State; }
    /// The pointed screen position, clamped to the screen.
    engine::Vector2 UICenter() const { return _UICenter; }
    /// Half the side of the light window, world units.
    float Radius() const { return _Radius; }
    /// Corners of the overlay in world units.
    engine::Vector3 Min() const { return _Min; }
    engine::Vector3 Max() const { return _Max; }
    /// The overlay mesh (null before Initialize).
    const engine::Mesh* OverlayMesh() const { return _Mesh.get(); }
    engine::MeshRenderer* OverlayRenderer() const { return _Renderer.Get(); }

    /// The overlay's texture: clear in the middle with a soft rim, dark at its edges and corners.
    static std::shared_ptr<engine::Texture> LightTexture();

private:
    void Build(engine::Camera* camera);
    void SetRaidus(float relativeAmount);
    void UpdateColors(float alpha);
    void UpdateMesh();
    void SetOpacity(float value);

    engine::WeakRef<engine::MeshRenderer> _Renderer;
    int _OpacityID = 0;
    State _State = State::Normal;
    float _AnimTimer = 0.f;
    engine::Vector3 _Offset;
    engine::WeakRef<engine::Camera> _WorldCamera;
    engine::Vector3 _Min, _Max;
    engine::Vector2 _UICenter;
    engine::Vector3 _Center;
    float _Radius = 0.f;
    std::shared_ptr<engine::Mesh> _Mesh;
    std::array<engine::Vector3, 8> _Vertices{};
    std::array<engine::Color, 8> _VertColors{};
    // The camera's view the overlay was built for (position, half-height, aspect).
    engine::Vector3 _BuiltPosition;
    float _BuiltSize = 0.f;
    float _BuiltAspect = 0.f;
};

}  // namespace game
