/*
 * Checks that a mesh's arrays can be indexed together, and measures its flat extent from the
 * vertices alone, ignoring z and the triangles.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>

namespace engine {

bool Mesh::IsValid() const {
    if (!uv.empty() && uv.size() != vertices.size()) return false;
    if (!colors.empty() && colors.size() != vertices.size()) return false;
    if (triangles.size() % 3 != 0) return false;
    for (int i : triangles)
        if (i < 0 || static_cast<std::size_t>(i) >= vertices.size()) return false;
    return true;
}

Rect Mesh::bounds() const {
    // With no vertices the starting extremes would survive, and the width x1 - x0 would overflow
    // to negative infinity.
    if (vertices.empty()) return {};
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const auto& v : vertices) {
        x0 = std::min(x0, v.x);
        y0 = std::min(y0, v.y);
        x1 = std::max(x1, v.x);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
