#version 300 es
// A building the village cannot pay for yet, in the construction catalogue's yard: the model as
// it is, handed on with its world position and normal for the muted shading.
in vec3 a_position;
in vec3 a_normal;
in vec4 a_color;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
in vec4 i_color;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec3 v_normal;
out vec4 v_color;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  v_normal = mat3(model) * a_normal;
  v_color = a_color * i_color;
  gl_Position = u_projection * u_view * world;
}
