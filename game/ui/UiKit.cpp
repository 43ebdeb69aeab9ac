/*
 * Builds UI elements in code and dresses them with sprites of an atlas resampled to the screen's
 * density. ForDensity loads the baked atlas once and hands out one cached kit per rounded scale;
 * ForCanvas works out the density for it. The element helpers build on each other: Element places
 * an object, Centred and Stretched fix its anchors, and the image, label and button helpers add
 * components on top. A sprite that cannot be found comes back as null, and the image helpers then
 * fall back to a plain colour.
 */
#include "game/ui/UiKit.h"

#include <cmath>
#include <map>

#include "engine/anim/AnimationClipLoader.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/AssetFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/ButtonFeedback.h"
#include "game/ui/DialogLayer.h"

namespace game {

namespace {

constexpr float kAtlasPixelsPerUnit = 2.f;  // the bake's scale

using engine::Vector2;

struct StyleSprites {
    const char* normal;
    const char* pressed;
    engine::Color fallback;
};

StyleSprites SpritesOf(UiKit::ButtonStyle style) {
    switch (style) {
        case UiKit::ButtonStyle::Primary:
            return {"button_primary", "button_primary_pressed", {0.36f, 0.7f, 0.24f, 1.f}};
        case UiKit::ButtonStyle::Secondary:
            return {"button_secondary", "button_secondary_pressed", {0.31f, 0.64f, 0.86f, 1.f}};
        case UiKit::ButtonStyle::Round:
            return {"button_round", "button_round_pressed", {1.f, 0.75f, 0.18f, 1.f}};
        case UiKit::ButtonStyle::Close:
            return {"button_close", "button_close_pressed", {0.91f, 0.31f, 0.25f, 1.f}};
    }
    // Reached by a value outside the enumerators, which is drawn as Primary. The switch has no
    // default, so a compiler can point out a style added without a case.
    return {"button_primary", "button_primary_pressed", {0.36f, 0.7f, 0.24f, 1.f}};
}

}  // namespace

std::string UiKit::AtlasPath() {
    return engine::AssetFolder::Path() + "/ui/ui.json";
}

std::shared_ptr<UiKit> UiKit::ForDensity(float pixelsPerUnit) {
    static std::shared_ptr<engine::SpriteAtlas> baked;
    static bool tried = false;
    static std::map<int, std::shared_ptr<UiKit>> kits;
    if (!tried) {
        // Set before the load, so a failed load is neither repeated nor logged again on later
        // calls.
        tried = true;
        baked = engine::SpriteAtlas::Load(AtlasPath());
        if (!baked)
            engine::Log::Error("UI atlas not found <" + AtlasPath() +
                               ">: plain panels and buttons are drawn");
    }
    // Densities within 1% share one resampled atlas.
    const float scale = pixelsPerUnit > 0.f ? pixelsPerUnit / kAtlasPixelsPerUnit : 0.5f;
    // The scale in hundredths serves as the map key, which avoids comparing floats. At 3 pixels
    // per unit the scale is 3 / 2 = 1.5 and the key 150; a density of 0 or less takes scale 0.5
    // and key 50.
    const int key = static_cast<int>(std::lround(scale * 100.f));
    if (auto it = kits.find(key); it != kits.end()) return it->second;
    auto kit = std::make_shared<UiKit>();
    // Resampling uses the rounded key rather than the exact scale, so the cached atlas does not
    // depend on which density asked first. Key 100 is the baked scale and shares the baked atlas
    // itself. Without a baked atlas the kit is still created and cached, with a null _Atlas that
    // Sprite checks for.
    if (baked) kit->_Atlas = key == 100 ? baked : baked->Resampled(static_cast<float>(key) / 100.f);
    kits[key] = kit;
    return kit;
}

std::shared_ptr<UiKit> UiKit::ForCanvas(const engine::Canvas& canvas) {
    // The two scales multiply into screen pixels per layout unit: a canvas factor of 1.5 and a
    // layer scale of 2 give a density of 3.
    return ForDensity(canvas.ScaleFactor() * DialogLayer::ScaleFor(canvas.size()));
}

std::shared_ptr<engine::AnimationClip> UiKit::Clip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<engine::AnimationClip>> clips;
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    auto clip = engine::AnimationClipLoader::LoadFile(engine::AssetFolder::Path() + "/ui/clips/" + name +
                                                      ".clip.json");
    // A null result is stored too, so a clip that failed to load is not tried again and later
    // calls return null from the map.
    clips[name] = clip;
    return clip;
}

std::shared_ptr<engine::Sprite> UiKit::Sprite(const std::string& name) const {
    // Both a kit without an atlas and an unknown name end in null, which callers use as the signal
    // to draw their fallback.
    if (!_Atlas || !_Atlas->Has(name)) return nullptr;
    return _Atlas->GetSprite(name);
}

engine::RectTransform* UiKit::Element(const std::string& name, engine::GameObject* parent, Vector2 anchorMin,
                                      Vector2 anchorMax, Vector2 sizeDelta, Vector2 position) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = engine::RectTransform::GetOrAdd(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
    return rt;
}

engine::RectTransform* UiKit::Centred(const std::string& name, engine::GameObject* parent, Vector2 size,
                                      Vector2 position) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

engine::RectTransform* UiKit::Stretched(const std::string& name, engine::GameObject* parent) {
    // With anchors at opposite corners the size is relative to the parent's, so a zero sizeDelta
    // means exactly as large as the parent.
    return Element(name, parent, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
}

engine::Image* UiKit::SlicedImage(engine::RectTransform* rt, const std::string& sprite,
                                  engine::Color fallback) const {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    // The sprite decides the look: slicing is set when there is one, and the fallback colour is
    // applied when there is none, so it never tints a real sprite.
    image->sprite = Sprite(sprite);
    if (image->sprite)
        image->type = engine::ImageType::Sliced;
    else
        image->color = fallback;
    return image;
}

Vector2 UiKit::NativeSize(const std::string& sprite) const {
    auto s = Sprite(sprite);
    if (!s) return {96.f, 96.f};
    // Converts the sprite's rect to layout units: a rect 120 wide at 150 pixels per unit gives 120
    // * 100 / 150 = 80.
    const float unit = 100.f / s->pixelsPerUnit();
    return {s->rect().width * unit, s->rect().height * unit};
}

engine::Image* UiKit::Icon(engine::GameObject* parent, const std::string& name, const std::string& sprite,
                           Vector2 position) const {
    engine::RectTransform* rt = Centred(name, parent, NativeSize(sprite), position);
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->sprite = Sprite(sprite);
    image->preserveAspect = true;
    // Lets a tap on the icon reach the element beneath it, such as the button it is drawn on.
    image->raycastTarget = false;
    // A missing sprite leaves a translucent white square of NativeSize's default 96 by 96.
    if (!image->sprite) image->color = {1.f, 1.f, 1.f, 0.6f};
    return image;
}

engine::Text* UiKit::Label(engine::GameObject* parent, const std::string& name, Vector2 size,
                           Vector2 position, float fontSize, engine::Color color, bool bold) {
    engine::RectTransform* rt = Centred(name, parent, size, position);
    auto* text = rt->gameObject()->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->raycastTarget = false;
    if (bold) text->font = engine::Font::Bold();
    return text;
}

engine::GameObject* UiKit::Button(engine::GameObject* parent, const std::string& name, ButtonStyle style,
                                  Vector2 size, Vector2 position, std::function<void()> onClick,
                                  engine::Text** caption, const std::string& icon) const {
    const StyleSprites sprites = SpritesOf(style);
    engine::RectTransform* rt = Centred(name, parent, size, position);
    engine::GameObject* go = rt->gameObject();
    engine::Image* face = SlicedImage(rt, sprites.normal, sprites.fallback);
    // A round button takes taps on its disc only: by its corners the picture below gets them.
    face->elliptic = style == ButtonStyle::Round;
    auto* button = go->AddComponent<engine::Button>();
    // An empty std::function throws when called, so it is not registered; such a button still gets
    // its press feedback.
    if (onClick) button->onClick.Add(std::move(onClick));
    auto* feedback = go->AddComponent<ButtonFeedback>();
    feedback->Target = face;
    // Takes over the sprite that SlicedImage has just chosen, so the face must be built before
    // this. Normal and Pressed are both null when the kit has no atlas.
    feedback->Normal = face->sprite;
    feedback->Pressed = Sprite(sprites.pressed);
    // The face sits 8 units above the lip: contents are centred on the face.
    const Vector2 faceCentre{0.f, size.y * 0.04f};
    // Icon and caption are handled independently: passing both draws both at the same centre.
    if (!icon.empty()) Icon(go, "Icon", icon, faceCentre);
    if (caption) {
        // The label's size follows the button's. A 300 by 100 button gets a 244 by 70 label with
        // font size 40, raised by 4; the fixed 56 leaves 28 units free on each side.
        engine::Text* label = Label(go, "Caption", {size.x - 56.f, size.y * 0.7f}, faceCentre, size.y * 0.4f,
                                    engine::Color::White(), true);
        // Keeps the caption on one line however long the text is.
        label->wordWrap = false;
        *caption = label;
    }
    return go;
}

}  // namespace game
