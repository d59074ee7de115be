#version 300 es
// Render gallery: instanced cards, each coloured from its four custom floats (hue, lightness,
// tilt, unused) and tinted by the global "village_leaf_tint".
in vec3 a_position;
in vec3 a_normal;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
in vec4 i_custom;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec4 v_custom;
out vec3 v_normal;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec3 p = a_position;
  p.y += p.x * i_custom.z;  // a slight per-card tilt
  v_custom = i_custom;
  v_normal = mat3(model) * a_normal;
  gl_Position = u_projection * u_view * model * vec4(p, 1.0);
}
