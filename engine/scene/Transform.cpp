/*
 * Derives world positions, rotations and scales from local values by walking up the parent chain.
 * Nothing is cached, so each call costs time in proportion to the depth, and a change to a parent
 * shows at once.
 */
#include "engine/scene/Transform.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// Turns x and y counter-clockwise and keeps z: 90 degrees takes (1, 0) to (0, 1).
Vector3 Rotate(Vector3 v, float degrees) {
    if (degrees == 0.f) return v;
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = _Owner ? _Owner->parent() : nullptr;
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 v = Vector3::Scale(local, _LocalScale);
    v = Rotate(v, _LocalRotationZ);
    v += _LocalPosition;
    if (Transform* p = parent()) return p->TransformPoint(v);
    return v;
}

// Undoes TransformPoint in reverse order, outermost parent first. An axis scaled to zero cannot be
// inverted and yields 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = world;
    if (Transform* p = parent()) v = p->InverseTransformPoint(world);
    v -= _LocalPosition;
    v = Rotate(v, -_LocalRotationZ);
    return {_LocalScale.x != 0.f ? v.x / _LocalScale.x : 0.f,
            _LocalScale.y != 0.f ? v.y / _LocalScale.y : 0.f,
            _LocalScale.z != 0.f ? v.z / _LocalScale.z : 0.f};
}

Vector3 Transform::position() const {
    // The local position is already in the parent's space, so this transform's own scale and
    // rotation play no part.
    if (Transform* p = parent()) return p->TransformPoint(_LocalPosition);
    return _LocalPosition;
}

void Transform::SetPosition(Vector3 world) {
    if (Transform* p = parent())
        _LocalPosition = p->InverseTransformPoint(world);
    else
        _LocalPosition = world;
}

float Transform::rotationZ() const {
    float r = _LocalRotationZ;
    for (Transform* p = parent(); p; p = p->parent()) r += p->_LocalRotationZ;
    return r;
}

void Transform::SetRotationZ(float degrees) {
    Transform* p = parent();
    // Under a parent at 30 degrees, a world angle of 90 is stored as 60. Angles are not wrapped.
    _LocalRotationZ = p ? degrees - p->rotationZ() : degrees;
}

Vector3 Transform::lossyScale() const {
    Vector3 s = _LocalScale;
    for (Transform* p = parent(); p; p = p->parent()) s = Vector3::Scale(s, p->_LocalScale);
    return s;
}

}  // namespace engine
