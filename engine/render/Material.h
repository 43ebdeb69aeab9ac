#pragma once
// How a renderer draws: a blend mode, a main texture, a tint and named float and vector properties that
// effects read and write. Property names are turned into ids once (PropertyToID("_Size")).
// The built-in drawing reads "_Color" (tint, multiplied into vertex colours) and "_Opacity" (multiplied
// into alpha, or its complement with opacityUncovers); other properties are data for effects and game code.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "engine/render/Vector4.h"

namespace engine {

class Digest;

enum class BlendMode { Alpha, Additive, Multiply, Opaque };

class Material {
public:
    explicit Material(std::string name = "Default");
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    /// The id of a property name; the same name always gives the same id.
    static int PropertyToID(const std::string& name);
    /// The name behind an id ("" for an unknown id).
    static std::string PropertyName(int id);

    const std::string& name() const { return _Name; }
    void SetName(std::string name) { _Name = std::move(name); }

    /// How drawn pixels combine with the frame (default: alpha blending; opaque textures skip it anyway).
    BlendMode blendMode = BlendMode::Alpha;
    /// Texture for mesh renderers (sprite renderers draw their sprite's texture).
    std::shared_ptr<Texture> mainTexture;
    /// Off (default): "_Opacity" is how much of the drawing shows. On: how much of it is opened up, so
    /// alpha is multiplied by 1 − "_Opacity" (overlays that clear away as the value rises).
    bool opacityUncovers = false;

    bool HasProperty(int id) const { return _Floats.count(id) || _Vectors.count(id); }
    bool HasProperty(const std::string& name) const { return HasProperty(PropertyToID(name)); }
    /// A float property; 0 when unset.
    float GetFloat(int id) const;
    float GetFloat(const std::string& name) const { return GetFloat(PropertyToID(name)); }
    void SetFloat(int id, float value) { _Floats[id] = value; }
    void SetFloat(const std::string& name, float value) { SetFloat(PropertyToID(name), value); }
    /// A vector property; zero when unset.
    Vector4 GetVector(int id) const;
    Vector4 GetVector(const std::string& name) const { return GetVector(PropertyToID(name)); }
    void SetVector(int id, Vector4 value) { _Vectors[id] = value; }
    void SetVector(const std::string& name, Vector4 value) { SetVector(PropertyToID(name), value); }
    /// "_Color" as a colour (white when unset).
    Color color() const;
    void SetColor(Color c) { SetVector(ColorId(), Vector4(c.r, c.g, c.b, c.a)); }

    static int ColorId();
    static int OpacityId();

    /// Adds everything that changes how the material draws (blend, texture and its pixels, properties).
    void AddToDigest(Digest& digest) const;

private:
    std::string _Name;
    std::map<int, float> _Floats;
    std::map<int, Vector4> _Vectors;
};

}  // namespace engine
