#version 300 es
// Water sheets: flat at the waterline; the first texture coordinate is the depth of the water
// above the ground under the vertex.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
out vec3 v_world;
out float v_water_depth;
out float v_depth;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_water_depth = a_uv.x;
  vec4 eye = u_view * world;
  v_depth = -eye.z;
  gl_Position = u_projection * eye;
}
