#pragma once
// Sprites packed into one texture, described by a JSON file beside it:
//   { "texture": "ui.png", "pixelsPerUnit": 100,
//     "sprites": [ { "name": "button", "x": 0, "y": 0, "width": 64, "height": 32, "pivotX": 0.5, "pivotY":
//     0.5, "border": [16, 12, 16, 12] } ] }
// x and y count from the texture's bottom-left corner. The texture path is relative to the JSON file.
// "border" (optional) gives the nine-slice borders in pixels: left, bottom, right, top.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

class SpriteAtlas {
public:
    /// Loads the atlas; broken entries are logged (file, entry, field) and skipped. Null when the file or
    /// its texture cannot be read.
    static std::shared_ptr<SpriteAtlas> Load(const std::string& jsonPath);
    /// Builds an atlas from JSON text and a texture already loaded (`name` is used in messages).
    static std::shared_ptr<SpriteAtlas> FromJson(const std::string& json, std::shared_ptr<Texture> texture,
                                                 const std::string& name);

    /// The sprite with this name, or null (with an error naming the atlas and the sprite).
    std::shared_ptr<Sprite> GetSprite(const std::string& name) const;
    bool Has(const std::string& name) const { return _Sprites.count(name) > 0; }
    std::vector<std::string> Names() const;
    const std::shared_ptr<Texture>& texture() const { return _Texture; }
    /// A copy drawn from a resampled texture (`scale` times the pixels each way, averaged over each new
    /// pixel's area), with every rectangle, border and pixels-per-unit scaled to match, so that the same
    /// sprites cover the same units with pixels that map one to one onto a screen of that density.
    std::shared_ptr<SpriteAtlas> Resampled(float scale) const;

private:
    std::string _Name;
    std::shared_ptr<Texture> _Texture;
    std::map<std::string, std::shared_ptr<Sprite>> _Sprites;
};

}  // namespace engine
