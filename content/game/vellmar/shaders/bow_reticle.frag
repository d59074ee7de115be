#version 300 es
// The aiming lane in pale gold: a narrowing wedge that fades toward its far end, dashed along its
// middle, firmer and warmer as "charge" (the draw, 0 to 1) grows; a full draw shows a bright tip.
precision highp float;
uniform float charge;
in vec2 v_uv;
out vec4 o_color;
void main() {
  float c = clamp(charge, 0.0, 1.0);
  float across = abs(v_uv.x - 0.5) * 2.0;
  float width = mix(1.0, 0.35, v_uv.y);
  float wedge = 1.0 - smoothstep(width - 0.12, width, across);
  float dash = step(0.5, fract(v_uv.y * 7.0)) * (1.0 - smoothstep(0.05, 0.16, across));
  float fade = 1.0 - smoothstep(0.55, 1.0, v_uv.y);
  float tip = c > 0.98 ? (1.0 - smoothstep(0.0, 0.12, 1.0 - v_uv.y)) * (1.0 - across) : 0.0;
  vec3 color = mix(vec3(0.96, 0.9, 0.7), vec3(1.0, 0.74, 0.3), c);
  float alpha = (wedge * 0.16 + dash * 0.32) * mix(0.5, 1.0, c) * fade + tip * 0.8;
  if (alpha < 0.01) discard;
  o_color = vec4(color, alpha);
}
