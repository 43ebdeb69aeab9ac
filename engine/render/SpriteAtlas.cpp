/*
 * Turns an atlas description in JSON into named sprites that share one texture, and can rebuild
 * the whole set at another pixel density. Load reads the text, finds and decodes the texture, then
 * hands both to FromJson, which checks each entry by itself, so one bad entry costs only that
 * sprite. A bad document or texture yields null, while a missing sprite list yields an empty
 * atlas. Resampled works from the finished sprites and not from the JSON.
 */
#include "engine/render/SpriteAtlas.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& jsonPath) {
    std::string error;
    const auto text = TextFile::Read(jsonPath, FileKinds::AtlasFile, error);
    if (!text) {
        Log::Error("Atlas <" + jsonPath + "> " + error);
        return nullptr;
    }
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Atlas <" + jsonPath + "> is not valid JSON");
        return nullptr;
    }
    if (!j.contains("texture") || !j["texture"].is_string()) {
        Log::Error("Atlas <" + jsonPath + ">: field 'texture' missing or not a string");
        return nullptr;
    }
    const auto texPath =
        (std::filesystem::path(jsonPath).parent_path() / j["texture"].get<std::string>()).string();
    auto texture = Texture::LoadPng(texPath);
    // Nothing is logged here because LoadPng has already reported the reason.
    if (!texture) return nullptr;
    // The text is parsed a second time inside; the parse above serves only to find the texture.
    return FromJson(*text, std::move(texture), jsonPath);
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromJson(const std::string& json, std::shared_ptr<Texture> texture,
                                                   const std::string& name) {
    nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Atlas <" + name + "> is not valid JSON");
        return nullptr;
    }
    if (!texture) {
        Log::Error("Atlas <" + name + "> has no texture");
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_Name = name;
    atlas->_Texture = texture;
    // Stays in force when the field is absent, and also when it is present but not a positive
    // number, which is logged.
    float ppu = 100.f;
    if (j.contains("pixelsPerUnit")) {
        if (j["pixelsPerUnit"].is_number() && j["pixelsPerUnit"].get<float>() > 0.f)
            ppu = j["pixelsPerUnit"].get<float>();
        else
            Log::Error("Atlas <" + name + ">: field 'pixelsPerUnit' must be a positive number");
    }
    if (!j.contains("sprites") || !j["sprites"].is_array()) {
        Log::Error("Atlas <" + name + ">: field 'sprites' missing or not an array");
        return atlas;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    int index = 0;
    for (const auto& e : j["sprites"]) {
        // The index advances before any check can skip the entry, so messages give the zero-based
        // position in the array even after broken entries.
        const std::string where = "Atlas <" + name + "> sprite " + std::to_string(index++);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            Log::Error(where + ": field 'name' missing or not a string");
            continue;
        }
        const std::string spriteName = e["name"].get<std::string>();
        float v[4];
        const char* fields[4] = {"x", "y", "width", "height"};
        bool ok = true;
        // Stops at the first bad field, so an entry logs one field error at most and v is complete
        // only when ok is still true.
        for (int k = 0; k < 4 && ok; ++k) {
            if (!e.contains(fields[k]) || !e[fields[k]].is_number()) {
                Log::Error(where + " <" + spriteName + ">: field '" + fields[k] +
                           "' missing or not a number");
                ok = false;
            } else {
                v[k] = e[fields[k]].get<float>();
            }
        }
        if (!ok) continue;
        // Touching the edge is allowed: x 192 with width 64 fits a texture 256 wide, while x 193
        // does not. Zero width or height is refused, which also keeps empty rectangles out of the
        // pivot and border arithmetic.
        if (v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 || v[0] + v[2] > tw || v[1] + v[3] > th) {
            Log::Error(where + " <" + spriteName + ">: rectangle lies outside the texture");
            continue;
        }
        // A missing or non-numeric pivot field leaves that axis at the centre without a message.
        // Values outside 0 to 1 are accepted, which puts the pivot outside the rectangle.
        Vector2 pivot{0.5f, 0.5f};
        if (e.contains("pivotX") && e["pivotX"].is_number()) pivot.x = e["pivotX"].get<float>();
        if (e.contains("pivotY") && e["pivotY"].is_number()) pivot.y = e["pivotY"].get<float>();
        // The first valid entry keeps the name. Since this follows the rectangle check, an entry
        // rejected earlier does not block a later one with the same name.
        if (atlas->_Sprites.count(spriteName)) {
            Log::Error(where + ": duplicate sprite <" + spriteName + ">");
            continue;
        }
        auto sprite = Sprite::Create(texture, Rect(v[0], v[1], v[2], v[3]), pivot, ppu, spriteName);
        sprite->SetPacked(true);
        if (e.contains("border")) {
            const auto& b = e["border"];
            // Opposite borders may meet but not overlap: on a 64x32 sprite, [16, 12, 16, 12]
            // passes with 32 of 64 across and 24 of 32 up. A bad border is logged and the sprite
            // is still added, without slicing.
            bool good = b.is_array() && b.size() == 4;
            for (std::size_t k = 0; good && k < 4; ++k) good = b[k].is_number() && b[k].get<float>() >= 0.f;
            if (good && b[0].get<float>() + b[2].get<float>() <= v[2] &&
                b[1].get<float>() + b[3].get<float>() <= v[3])
                sprite->SetBorder(
                    {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()});
            else
                Log::Error(where + " <" + spriteName +
                           ">: field 'border' must be four non-negative numbers [left, bottom, right, top] "
                           "that fit the rectangle");
        }
        atlas->_Sprites[spriteName] = std::move(sprite);
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = _Sprites.find(name);
    if (it == _Sprites.end()) {
        Log::Error("Sprite not found in atlas <" + _Name + ">: <" + name + ">");
        return nullptr;
    }
    return it->second;
}

std::vector<std::string> SpriteAtlas::Names() const {
    std::vector<std::string> out;
    // The map is ordered, so the names come out sorted and not in file order.
    for (const auto& [n, s] : _Sprites) out.push_back(n);
    return out;
}

}  // namespace engine

namespace engine {

std::shared_ptr<SpriteAtlas> SpriteAtlas::Resampled(float scale) const {
    // Written as a negated comparison so that NaN is refused as well.
    if (!_Texture || !(scale > 0.f)) return nullptr;
    std::shared_ptr<Texture> texture = _Texture->Resampled(scale);
    if (!texture) return nullptr;
    // The new size is rounded to whole pixels, so the true ratio can differ from scale: 101 pixels
    // at 0.5 become 51, a ratio of about 0.505. Using it keeps a rectangle that ended at the
    // texture's edge ending there still.
    const float sx = static_cast<float>(texture->width()) / static_cast<float>(_Texture->width());
    const float sy = static_cast<float>(texture->height()) / static_cast<float>(_Texture->height());
    auto atlas = std::make_shared<SpriteAtlas>();
    atlas->_Name = _Name;
    atlas->_Texture = texture;
    for (const auto& [n, s] : _Sprites) {
        const Rect r = s->rect();
        const Rect scaled{r.x * sx, r.y * sy, r.width * sx, r.height * sy};
        // Create expects a fraction while the sprite stores pixels, so the pivot is divided back
        // by the old size: 32 of 64 gives 0.5.
        const Vector2 pivot{r.width > 0.f ? s->pivot().x / r.width : 0.5f,
                            r.height > 0.f ? s->pivot().y / r.height : 0.5f};
        // Scaling the density along with the width keeps the size in units: 64 pixels at 100 and
        // 128 pixels at 200 are both 0.64 wide.
        auto sprite = Sprite::Create(texture, scaled, pivot, s->pixelsPerUnit() * sx, n);
        sprite->SetPacked(true);
        const Vector4 b = s->border();
        sprite->SetBorder({b.x * sx, b.y * sy, b.z * sx, b.w * sy});
        atlas->_Sprites[n] = std::move(sprite);
    }
    return atlas;
}

}  // namespace engine
