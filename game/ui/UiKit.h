#pragma once
// The game's UI art kit: the baked UI atlas (panels, buttons, icons; nine-slice borders on panels and
// buttons) and the helpers that build UI elements from it. The atlas is baked at 2 pixels per layout
// unit and resampled once per screen density, so its pixels land one to one on the screen and edges stay
// crisp at any size. Without the atlas the helpers build plain coloured rectangles (and log it once).
//
// Layout units are those of a 1920x1080 screen (see DialogLayer).

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class AnimationClip;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class SpriteAtlas;
class Text;
}  // namespace engine

namespace game {

class UiKit {
public:
    enum class ButtonStyle { Primary, Secondary, Round, Close };

    /// Colours of the kit (the outline ink of the level art, the text on panels).
    static constexpr engine::Color Ink{0.176f, 0.165f, 0.196f, 1.f};
    static constexpr engine::Color Dim{0.07f, 0.06f, 0.1f, 0.55f};

    /// The kit for `pixelsPerUnit` screen pixels per layout unit (cached per density).
    static std::shared_ptr<UiKit> ForDensity(float pixelsPerUnit);
    /// The kit for the dialog layer of a canvas on the current screen.
    static std::shared_ptr<UiKit> ForCanvas(const engine::Canvas& canvas);
    /// The baked atlas's file.
    static std::string AtlasPath();
    /// A clip of assets/ui/clips (`name`.clip.json), loaded once; null (logged) when missing.
    static std::shared_ptr<engine::AnimationClip> Clip(const std::string& name);

    /// A sprite of the kit, or null.
    std::shared_ptr<engine::Sprite> Sprite(const std::string& name) const;

    /// An element under `parent` with anchors, size and position.
    static engine::RectTransform* Element(const std::string& name, engine::GameObject* parent,
                                          engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                          engine::Vector2 sizeDelta, engine::Vector2 position = {});
    /// An element of `size` centred at `position` of its parent.
    static engine::RectTransform* Centred(const std::string& name, engine::GameObject* parent,
                                          engine::Vector2 size, engine::Vector2 position = {});
    /// An element stretched over its parent.
    static engine::RectTransform* Stretched(const std::string& name, engine::GameObject* parent);

    /// A sliced (nine-slice) image of a kit sprite, or a plain rectangle of `fallback` without the atlas.
    engine::Image* SlicedImage(engine::RectTransform* rt, const std::string& sprite,
                               engine::Color fallback) const;
    /// A kit sprite drawn whole at its own size (pixels one to one on the screen, so it stays crisp).
    engine::Image* Icon(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                        engine::Vector2 position = {}) const;
    /// A sprite's own size in layout units (a default square without the atlas).
    engine::Vector2 NativeSize(const std::string& sprite) const;
    /// A label; bold for titles and captions. Labels take no pointers.
    static engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vector2 size,
                               engine::Vector2 position, float fontSize, engine::Color color, bool bold);
    /// A button with press feedback; `caption` (may be null) receives its label, `icon` names a kit sprite
    /// drawn on it instead of a label. `onClick` runs on every click.
    engine::GameObject* Button(engine::GameObject* parent, const std::string& name, ButtonStyle style,
                               engine::Vector2 size, engine::Vector2 position, std::function<void()> onClick,
                               engine::Text** caption = nullptr, const std::string& icon = "") const;

private:
    std::shared_ptr<engine::SpriteAtlas> _Atlas;
};

}  // namespace game
