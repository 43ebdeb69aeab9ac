// Animated properties of the renderer and UI components (see RegisterRenderAnimatedProperties).
// graphics, an image's fill amount and a canvas group's alpha.

#include <string>

#include "engine/anim/AnimatedProperties.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Returns a reference so that the same switch serves both reading and writing. Any character other
// than r, g or b selects alpha.
float& Channel(Color& c, char which) {
    switch (which) {
        case 'r':
            return c.r;
        case 'g':
            return c.g;
        case 'b':
            return c.b;
        default:
            return c.a;
    }
}

// Registers "m_Color.r/g/b/a" of component type T (anything with a `color` field).
template <class T>
void RegisterColor(const std::string& type) {
    for (char which : {'r', 'g', 'b', 'a'}) {
        // The getter gives no value and the setter returns false when the object has no T, which
        // tells a missing component apart from a channel that is 0. Both lambdas capture the
        // channel letter by value because they are kept after the loop variable is gone.
        AnimatedProperties::Register(
            type, std::string("m_Color.") + which,
            [which](const GameObject& g) -> std::optional<float> {
                auto* c = g.GetComponent<T>();
                if (!c) return std::nullopt;
                // Channel needs a mutable reference, so reading goes through a local copy and
                // leaves the component alone.
                Color color = c->color;
                return Channel(color, which);
            },
            [which](GameObject& g, float v) {
                auto* c = g.GetComponent<T>();
                if (!c) return false;
                Channel(c->color, which) = v;
                return true;
            });
    }
}

}  // namespace

// The strings registered here must match the type and property names that animations ask for. A
// component type with a `color` field needs just one more RegisterColor line.
void RegisterRenderAnimatedProperties() {
    RegisterColor<SpriteRenderer>("SpriteRenderer");
    RegisterColor<Graphic>("Graphic");
    RegisterColor<Image>("Image");
    RegisterColor<Text>("Text");
    AnimatedProperties::Register(
        "Image", "m_FillAmount",
        [](const GameObject& g) -> std::optional<float> {
            auto* i = g.GetComponent<Image>();
            return i ? std::optional<float>(i->fillAmount) : std::nullopt;
        },
        [](GameObject& g, float v) {
            auto* i = g.GetComponent<Image>();
            // The value is stored as given, without clamping, so a curve that overshoots 1 passes
            // its overshoot on to the image. The canvas group's alpha below is handled the same
            // way.
            if (i) i->fillAmount = v;
            return i != nullptr;
        });
    AnimatedProperties::Register(
        "CanvasGroup", "m_Alpha",
        [](const GameObject& g) -> std::optional<float> {
            auto* c = g.GetComponent<CanvasGroup>();
            return c ? std::optional<float>(c->alpha) : std::nullopt;
        },
        [](GameObject& g, float v) {
            auto* c = g.GetComponent<CanvasGroup>();
            if (c) c->alpha = v;
            return c != nullptr;
        });
}

}  // namespace engine
