#version 300 es
// Silk backdrop: a full-target quad given in clip space; uv runs from the top-left corner.
layout(location = 0) in vec3 a_position;
out vec2 v_uv;
void main() {
  v_uv = vec2(a_position.x * 0.5 + 0.5, 0.5 - a_position.y * 0.5);
  gl_Position = vec4(a_position.xy, 0.0, 1.0);
}
