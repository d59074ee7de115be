#version 300 es
// Water sheets: flat at the waterline; the first texture coordinate is the depth of the water
// above the ground under the vertex.
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec3 v_world;
out float v_water_depth;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_water_depth = a_uv.x;
  gl_Position = u_projection * u_view * world;
}
