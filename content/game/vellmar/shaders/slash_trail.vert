#version 300 es
// A blade's trail, cleave or hit star: the mesh as built, its place along the sweep (u) and
// across it (0 inside, 1 at the edge) handed to the fragment stage.
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec2 a_uv;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec2 v_uv;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  v_uv = a_uv;
  gl_Position = u_projection * u_view * model * vec4(a_position, 1.0);
}
