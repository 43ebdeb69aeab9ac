#pragma once
// Position, scale and rotation about z of a GameObject, local to its parent.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : _Owner(owner) {}

    GameObject* gameObject() const { return _Owner; }
    Transform* parent() const;

    Vector3 localPosition() const { return _LocalPosition; }
    void SetLocalPosition(Vector3 p) { _LocalPosition = p; }
    Vector3 localScale() const { return _LocalScale; }
    void SetLocalScale(Vector3 s) { _LocalScale = s; }
    /// Rotation about z in degrees, counter-clockwise.
    float localRotationZ() const { return _LocalRotationZ; }
    void SetLocalRotationZ(float degrees) { _LocalRotationZ = degrees; }

    /// World position (the parent chain applied to the local position).
    Vector3 position() const;
    void SetPosition(Vector3 world);
    /// World rotation about z in degrees.
    float rotationZ() const;
    void SetRotationZ(float degrees);
    /// The product of the scales up the parent chain.
    Vector3 lossyScale() const;

    /// Local point of this transform to world space.
    Vector3 TransformPoint(Vector3 local) const;
    /// World point to this transform's local space.
    Vector3 InverseTransformPoint(Vector3 world) const;

    void CopyLocalFrom(const Transform& o) {
        _LocalPosition = o._LocalPosition;
        _LocalScale = o._LocalScale;
        _LocalRotationZ = o._LocalRotationZ;
    }

private:
    GameObject* _Owner;
    Vector3 _LocalPosition{};
    Vector3 _LocalScale{1.f, 1.f, 1.f};
    float _LocalRotationZ = 0.f;
};

}  // namespace engine
