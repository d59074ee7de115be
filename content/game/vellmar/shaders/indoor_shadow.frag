#version 300 es
// A soft shadow on the room's floor under a piece of furniture: a rounded rectangle over the
// flat sheet's uvs, darkest in the middle and fading out well before the sheet's edges.
precision highp float;
uniform float strength;  // the darkness at the centre
in vec2 v_uv;
out vec4 o_color;

void main() {
  vec2 d = abs(v_uv * 2.0 - 1.0);
  // A rounded box distance: 0 inside the core, 1 at the sheet's edge.
  vec2 q = max(d - vec2(0.55), 0.0) / 0.45;
  float edge = clamp(length(q), 0.0, 1.0);
  float a = (1.0 - smoothstep(0.0, 1.0, edge)) * (strength > 0.0 ? strength : 0.36);
  o_color = vec4(0.07, 0.045, 0.03, a);
}
