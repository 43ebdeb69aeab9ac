#pragma once
// Base of everything that lives in a scene: it has an identity and a life token for weak references.

#include <memory>

#include "engine/core/WeakRef.h"

namespace engine {

class Object {
public:
    Object() : _Life(std::make_shared<LifeToken>()), _InstanceId(++_NextId) {}
    /// A copy is a new object: it gets its own identity.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { _Life->alive = false; }

    /// Shared with weak references; cleared when this object is destroyed.
    const std::shared_ptr<LifeToken>& GetLifeToken() const { return _Life; }
    int GetInstanceID() const { return _InstanceId; }

private:
    std::shared_ptr<LifeToken> _Life;
    int _InstanceId;
    static inline int _NextId = 0;
};

}  // namespace engine
