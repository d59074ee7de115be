#version 300 es
// Terrain ground: positions on the map plane (one unit a cell, the node placing the map), smooth
// normals, and the coordinate of each vertex in the ground tile atlas. Passes the map point for
// the masks and the world point for the lights, the shadow maps and the fog.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec2 a_uv;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec3 v_world;
out vec3 v_local;
out vec3 v_normal;
out vec2 v_uv;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_local = a_position;
  v_normal = mat3(model) * a_normal;
  v_uv = a_uv;
  gl_Position = u_projection * u_view * world;
}
