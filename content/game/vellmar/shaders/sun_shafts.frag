#version 300 es
// Sun shafts over the village picture: soft bands of warm light slanting with the sun, fixed to
// the ground as the camera pans ("view_center", "view_span" in ground units), scaled by
// "shaft_strength"; only where the picture has something drawn.
precision highp float;
uniform sampler2D u_texture;
uniform float shaft_strength;
uniform vec2 shaft_direction;
uniform vec2 view_center;
uniform vec2 view_span;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
void main() {
  vec4 picture = texture(u_texture, v_uv) * v_color;
  vec2 ground = view_center + (v_uv - 0.5) * view_span;
  vec2 across = vec2(shaft_direction.y, -shaft_direction.x);
  float s = dot(ground, across);
  float bands = 0.5 + 0.5 * sin(s * 0.9) * sin(s * 0.37 + 1.7);
  bands = smoothstep(0.35, 1.0, bands);
  float fall = 1.0 - v_uv.y * 0.5;
  vec3 warm = vec3(1.0, 0.9, 0.68);
  vec3 lit = picture.rgb + warm * bands * fall * shaft_strength * 0.16 * picture.a;
  o_color = vec4(lit, picture.a);
}
