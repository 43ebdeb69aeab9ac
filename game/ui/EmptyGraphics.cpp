#include "game/ui/EmptyGraphics.h"

namespace game {

void EmptyGraphics::Draw(engine::RenderDevice& /*device*/, float /*alpha*/) {}

}  // namespace game
