#version 300 es
// A resident's soft ground shadow: one instanced quad a person, laid in the frame the view tilted
// to the slope under their feet. The low sun of morning and evening stretches it away from the
// light ("day_fraction" is the village clock).
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
uniform float day_fraction;
out vec2 v_uv;
void main() {
  mat4 instance = transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  float phase = (day_fraction - 0.25) * 6.2831853;
  float low = 1.0 - clamp(sin(phase), 0.0, 1.0);
  // The quad is made upright (x, y); it lies on the ground (x, z).
  vec3 p = vec3(a_position.x, 0.0, -a_position.y);
  // Stretched along the ground away from the sun's side, at most half again as long.
  float stretch = 1.0 + 0.5 * low;
  p.x = p.x * stretch - cos(phase) * 0.12 * low;
  v_uv = a_uv;
  gl_Position = u_projection * u_view * u_node * instance * vec4(p, 1.0);
}
