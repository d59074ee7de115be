#version 300 es
// Field crops: vertex-coloured plants whose uv carries each plant's sway phase (x) and how far
// a vertex bends (y: 0 at the root, 1 at the tip); the tips lean with a slow breeze.
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
in vec4 i_color;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
uniform float sway_time;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  float phase = a_uv.x * 6.2831853;
  float bend = a_uv.y * a_uv.y;
  float gust = sin(sway_time * 1.7 + phase) * 0.7 + sin(sway_time * 2.9 + phase * 1.3) * 0.3;
  world.xz += vec2(0.7, 0.45) * gust * bend * 0.018;
  world.y -= abs(gust) * bend * 0.004;
  v_world = world.xyz;
  v_normal = mat3(model) * a_normal;
  v_color = a_color * i_color;
  gl_Position = u_projection * u_view * world;
}
