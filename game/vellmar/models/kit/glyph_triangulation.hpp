// Triangulation of filled outlines with holes (a glyph's contours): holes are bridged into the
// outline that holds them and the result is cut into ears.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace vellmar {

// The filled area of closed contours (the last point is not repeated) as triangles, three points
// each, wound counter-clockwise with y up. Contours wound like the largest one are outlines, the
// others holes of the smallest outline around them; overlapping outlines are each filled.
// Repeated points, straight-through points and contours without area are dropped, and no
// triangle without area is returned.
std::vector<glm::vec2> triangulate_outline(const std::vector<std::vector<glm::vec2>>& contours);

// Signed area of a closed contour, positive when it runs counter-clockwise (y up).
double contour_area(const std::vector<glm::dvec2>& ring);

}  // namespace vellmar
