/*
 * Maps property names to small integer ids shared by all materials, and reads a material's values
 * by id. The table is guarded by a mutex and only grows, so an id stays valid for the whole run.
 * AddToDigest feeds the blend mode, texture and property values into a digest that changes when
 * they do.
 */
#include "engine/render/Material.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/Digest.h"

namespace engine {

namespace {
struct Ids {
    std::mutex mutex;
    std::unordered_map<std::string, int> byName;
    std::vector<std::string> names;
};
Ids& TheIds() {
    static Ids ids;
    return ids;
}
}  // namespace

Material::Material(std::string name) : _Name(std::move(name)) {}

int Material::PropertyToID(const std::string& name) {
    auto& ids = TheIds();
    std::lock_guard lock(ids.mutex);
    auto it = ids.byName.find(name);
    if (it != ids.byName.end()) return it->second;
    // Ids start at 1 and equal the position in `names` plus one, so 0 never names a property.
    const int id = static_cast<int>(ids.names.size()) + 1;
    ids.byName.emplace(name, id);
    ids.names.push_back(name);
    return id;
}

std::string Material::PropertyName(int id) {
    auto& ids = TheIds();
    std::lock_guard lock(ids.mutex);
    if (id < 1 || id > static_cast<int>(ids.names.size())) return "";
    // Copied while the lock is held, since another thread's new name may reallocate the vector.
    return ids.names[static_cast<std::size_t>(id - 1)];
}

float Material::GetFloat(int id) const {
    auto it = _Floats.find(id);
    return it == _Floats.end() ? 0.f : it->second;
}

Vector4 Material::GetVector(int id) const {
    auto it = _Vectors.find(id);
    return it == _Vectors.end() ? Vector4{} : it->second;
}

Color Material::color() const {
    auto it = _Vectors.find(ColorId());
    // An unset colour is white, whereas GetVector would give the default vector for the same id.
    if (it == _Vectors.end()) return Color::White();
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

int Material::ColorId() {
    // Looked up once; later calls skip the lock and the map.
    static const int id = PropertyToID("_Color");
    return id;
}

int Material::OpacityId() {
    static const int id = PropertyToID("_Opacity");
    return id;
}

void Material::AddToDigest(Digest& digest) const {
    digest.Add(blendMode);
    digest.Add(mainTexture.get());
    // The pointer alone would miss a change to the pixels of the same texture.
    if (mainTexture) digest.Add(mainTexture->version());
    // Adding the counts marks where the floats end and the vectors begin.
    digest.Add(_Floats.size());
    for (const auto& [id, value] : _Floats) digest.Add(id), digest.Add(value);
    digest.Add(_Vectors.size());
    for (const auto& [id, v] : _Vectors)
        digest.Add(id), digest.Add(v.x), digest.Add(v.y), digest.Add(v.z), digest.Add(v.w);
}

}  // namespace engine
