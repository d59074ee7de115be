#version 300 es
// A foam collar around a reef: a flat square per reef in one instance batch; the first texture
// coordinate runs from -1 to 1 across it, and the instance's first custom float offsets its beat.
in vec3 a_position;
in vec2 a_uv;
in vec4 i_row0;
in vec4 i_row1;
in vec4 i_row2;
in vec4 i_custom;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
out vec3 v_world;
out vec2 v_plane;
out float v_beat;
void main() {
  mat4 model = u_node * transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec4 world = model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_plane = a_uv;
  v_beat = i_custom.x;
  gl_Position = u_projection * u_view * world;
}
