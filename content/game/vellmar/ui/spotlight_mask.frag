#version 300 es
// The lesson's veil: a flat `mask_color` over the whole view except inside up to three holes,
// each (x, y, width, height) in the view's pixels, y down, with corners rounded by
// `corner_radius` and edges softened over `feather` pixels.
precision highp float;
uniform vec4 mask_color;
uniform float corner_radius;
uniform float feather;
uniform vec2 view_size;   // pixels, at least 1 x 1
uniform float hole_count; // 0 to 3: the slots after it are zeros
uniform vec4 hole_0;
uniform vec4 hole_1;
uniform vec4 hole_2;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

// Signed distance from p to a rounded rectangle: negative inside.
float rounded_box(vec2 p, vec4 rect, float radius) {
  vec2 half_size = rect.zw * 0.5;
  vec2 centre = rect.xy + half_size;
  float r = min(radius, min(half_size.x, half_size.y));
  vec2 q = abs(p - centre) - half_size + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

// How much of the veil a hole leaves: 1 well inside it, 0 outside, soft across the feather.
float opening(vec2 p, vec4 rect, float slot) {
  if (slot >= hole_count || rect.z <= 0.0 || rect.w <= 0.0) return 0.0;
  float d = rounded_box(p, rect, corner_radius);
  float soft = max(feather, 0.001);
  return 1.0 - smoothstep(-soft * 0.5, soft * 0.5, d);
}

void main() {
  vec2 p = v_uv * max(view_size, vec2(1.0));
  float open = max(opening(p, hole_0, 0.0), max(opening(p, hole_1, 1.0), opening(p, hole_2, 2.0)));
  // The rectangle's colour is the veil's colour with the overlay's fade applied.
  o_color = vec4(mask_color.rgb, v_color.a * (1.0 - open));
}
