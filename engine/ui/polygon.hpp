// Polygons of the interface: the convex hull of a point set and the point-in-polygon test.
#pragma once

#include <vector>

#include "engine/ui/geometry.hpp"

namespace engine::ui {

// The convex hull of the points, counter-clockwise in a y-up plane (clockwise on screen, where y
// grows downwards), starting at the lowest x (then lowest y); collinear points on the edges are
// left out. Fewer than three distinct points come back as they are, duplicates removed.
std::vector<vec2> convex_hull(std::vector<vec2> points);

// Whether p lies inside the polygon (even-odd rule; any winding). Points exactly on an edge may
// fall either way. A polygon of fewer than three points holds nothing.
bool polygon_has_point(const std::vector<vec2>& polygon, vec2 p);

// The smallest rectangle holding every point; empty at the origin for none.
Rect2 bounding_rect(const std::vector<vec2>& points);

}  // namespace engine::ui
