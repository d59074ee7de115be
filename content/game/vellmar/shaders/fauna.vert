#version 300 es
// Animals and caught fish: the mesh as placed, its colour, uv and own position (for the break-up
// cells of a defeated animal, which stay on the body while it shakes).
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec2 a_uv;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec3 v_world;
out vec3 v_local;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_local = a_position;
  v_normal = mat3(model) * a_normal;
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = u_projection * u_view * world;
}
