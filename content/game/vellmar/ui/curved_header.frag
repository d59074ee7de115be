#version 300 es
// The header band of modal windows: jade ink washed from the top, rounded top corners, a
// bottom edge that bows gently downward, and a gold hairline following the bow.
precision highp float;
uniform float corner_radius;  // design units
uniform vec2 rect_size;       // design units
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
  vec2 size = max(rect_size, vec2(1.0));
  vec2 p = v_uv * size;
  float aa = max(fwidth(p.x), fwidth(p.y));
  // Bottom edge: 6 units higher at the sides than in the middle.
  float bow = 6.0;
  float sx = v_uv.x * 2.0 - 1.0;
  float bottom = size.y - bow * sx * sx;
  float inside_bottom = clamp((bottom - p.y) / aa + 0.5, 0.0, 1.0);
  // Rounded top corners.
  float r = min(corner_radius, 0.5 * min(size.x, size.y));
  vec2 c = vec2(clamp(p.x, r, size.x - r), r);
  float corner = p.y < r ? length(p - c) - r : -1.0;
  float inside_top = clamp(0.5 - corner / aa, 0.0, 1.0);
  float cover = inside_bottom * inside_top;
  // Ink wash: lighter at the top, faint brush streaks along the band.
  vec3 top = vec3(0.227, 0.376, 0.318);
  vec3 low = vec3(0.137, 0.231, 0.192);
  vec3 ink = mix(top, low, smoothstep(0.0, 1.0, p.y / size.y));
  float streak = sin(p.y * 0.9 + sin(p.x * 0.013) * 3.0) * 0.5 + 0.5;
  ink *= 0.96 + 0.05 * streak + 0.02 * (hash(floor(p * 0.5)) - 0.5);
  // A gold hairline 5 units above the bow and a pale line under the top edge.
  float gold = 1.0 - clamp(abs(bottom - 5.0 - p.y) / max(aa, 0.6) - 0.2, 0.0, 1.0);
  ink = mix(ink, vec3(0.851, 0.702, 0.416), 0.85 * gold * step(18.0, p.x) * step(p.x, size.x - 18.0));
  float rim = 1.0 - clamp(abs(p.y - 2.0) / max(aa, 0.6), 0.0, 1.0);
  ink = mix(ink, vec3(0.55, 0.68, 0.62), 0.35 * rim);
  o_color = vec4(ink, cover * v_color.a);
}
