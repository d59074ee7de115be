#version 300 es
// The figure's surfaces (cloth, skin, hair, brows, hats, lashes and the face): the posed vertex,
// its authored colour, its uv and its surface code (the custom channel's x) for the dye stage.
// Rigid gear pieces mark role 6 in the custom channel's w: their colours are in linear light.
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
in vec4 a_custom;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
in vec4 i_color;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out float v_code;
out float v_print;
out float v_rigid;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = mat3(model) * a_normal;
  v_color = a_color * i_color;
  v_uv = a_uv;
  v_code = a_custom.x;
  v_print = a_custom.y;
  v_rigid = abs(a_custom.w - 6.0) < 0.5 ? 1.0 : 0.0;
  gl_Position = u_projection * u_view * world;
}
