#version 300 es
// The patch over a ground work the village cannot pay for yet, just above the ground.
in vec3 a_position;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec2 v_ground;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  v_ground = world.xz;
  gl_Position = u_projection * u_view * world;
}
