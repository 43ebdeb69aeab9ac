#pragma once
// An invisible touch area: a UI graphic that draws nothing but is hit-tested like any other, so the
// area under it takes pointers (and keeps them from what lies below).

#include "engine/ui/Graphic.h"

namespace game {

class EmptyGraphics : public engine::Graphic {
public:
    /// Draws nothing.
    void Draw(engine::RenderDevice& device, float alpha) override;
};

}  // namespace game
