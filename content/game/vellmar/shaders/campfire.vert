#version 300 es
// A camp fire's flame card: one instance per particle, its colour the fire's ramp at its age and
// its first custom number the fraction of its life gone. The card keeps its own size (the
// instance's scale) but always faces the camera; the card's corners hand their place across it
// to the fragment stage.
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_custom;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec2 v_uv;
out vec4 v_color;
out float v_age;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec3 centre = (model * vec4(0.0, 0.0, 0.0, 1.0)).xyz;
  float scale = length((model * vec4(1.0, 0.0, 0.0, 0.0)).xyz);
  vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
  vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
  vec3 world = centre + (right * a_position.x + up * a_position.y) * scale;
  v_uv = a_uv;
  v_color = i_color;
  v_age = i_custom.x;
  gl_Position = u_projection * u_view * vec4(world, 1.0);
}
