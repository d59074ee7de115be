// Primitive meshes (box, cylinder or disc, torus, sphere, prism, quad) with normals and uvs, built
// counter-clockwise about their own centre.
#pragma once

#include "engine/render/mesh.hpp"

namespace engine {

MeshData box_mesh(Vec3 size, Color color = WHITE);
// A cylinder along y; top_radius 0 gives a cone, height 0 a disc (one cap).
MeshData cylinder_mesh(float bottom_radius, float top_radius, float height, int radial_segments,
                       bool caps = true, Color color = WHITE);
// A ring about y: `ring_radius` to the tube's centre, `tube_radius` of the tube.
MeshData torus_mesh(float ring_radius, float tube_radius, int rings, int sides,
                    Color color = WHITE);
MeshData sphere_mesh(float radius, int radial_segments, int rings, Color color = WHITE);
// A sphere of `radius` across x and z squashed or stretched to a full `height` along y.
MeshData ellipsoid_mesh(float radius, float height, int radial_segments, int rings,
                        Color color = WHITE);
// A closed wedge: a triangle in the xy plane (apex at the top centre, base corners at +-x/2 and
// -y/2) pushed size.z deep along z, centred on the origin.
MeshData prism_mesh(Vec3 size, Color color = WHITE);
// A w x h quad in the xy plane facing +z.
MeshData quad_mesh(float width, float height, Color color = WHITE);

}  // namespace engine
