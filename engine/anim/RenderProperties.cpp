// Animated properties of the renderer and UI components. Filled in once those components exist;
// until then clips can still bind them through AnimatedProperties::Register.

namespace engine {

void RegisterRenderAnimatedProperties() {}

}  // namespace engine
