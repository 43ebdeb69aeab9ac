#pragma once
// Triangles to draw: positions (local units), texture coordinates (0..1, v up), vertex colours and
// indices, three per triangle.

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    /// Whether the arrays fit together: uv and colours empty or as long as the vertices, indices a whole
    /// number of triangles, each naming an existing vertex.
    bool IsValid() const;
    /// The smallest rectangle holding every vertex (x, y).
    Rect bounds() const;
};

}  // namespace engine
