#version 300 es
// A folding fan of painted silk that opens from a pivot near the bottom centre. `openness` 0
// covers nothing; 1 covers the whole rectangle: the leaf spreads to its full span while a mount
// of darker silk sweeps round behind it to fill the rest. With `reading_fan` on, the leaf is
// wide and plain in the middle so a couplet can be written on it.
precision highp float;
uniform vec2 preview_size;  // pixels
uniform float openness;     // 0 folded away, 1 open
uniform float reading_fan;  // 1: the reading form
uniform vec3 silk;          // the leaf's colour
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

const float PI = 3.14159265;

float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
  vec2 size = max(preview_size, vec2(1.0));
  vec2 p = v_uv * size;
  float k = clamp(openness, 0.0, 1.0);
  if (k <= 0.0) discard;
  float r = min(0.83 * size.y, 0.49 * size.x);
  vec2 pivot = vec2(0.5 * size.x, 0.91 * size.y);
  vec2 d = p - pivot;
  float dist = length(d);
  // Angle from straight up, 0 to PI on either side.
  float ang = abs(atan(d.x, -d.y));
  float aa = 1.5 / max(dist, 1.0);
  // The mount sweeps a little past half a turn so that at 1 nothing is left uncovered.
  // It trails the leaf and darkens as it comes, so the place behind shows until the last moment.
  float mount_span = pow(k, 1.8) * (PI + 0.05);
  float mount = clamp((mount_span - ang) / aa + 0.5, 0.0, 1.0) * mix(0.7, 1.0, k);
  if (k >= 1.0) mount = 1.0;
  float span = mix(1.02, 1.22, reading_fan) * k;
  float inner = r * 0.26;
  float outer = r * mix(1.0, 1.06, reading_fan);
  float edge = 1.2;
  float in_leaf = clamp((span - ang) / aa + 0.5, 0.0, 1.0) *
                  clamp((outer - dist) / edge + 0.5, 0.0, 1.0) *
                  clamp((dist - inner) / edge + 0.5, 0.0, 1.0);
  // Mount: dusky plum-brown silk with a faint weave.
  float weave = hash(floor(p * 0.5)) * 0.035;
  vec3 mount_col = vec3(0.27, 0.22, 0.20) + weave - 0.05 * (dist / max(size.x, size.y));
  // Leaf: the silk, folds every few degrees, a painted band at the rim and one near the spine.
  float folds = 24.0;
  float t = ang / max(span, 0.001) * folds * 0.5;
  float fold = abs(fract(t) - 0.5) * 2.0;
  float crease = mix(0.97, 1.03, fold);
  float plain = reading_fan > 0.5 ? smoothstep(0.15, 0.55, dist / r) : 1.0;
  vec3 leaf = silk * mix(1.0, crease, 0.6 + 0.4 * plain);
  float rim = smoothstep(outer - r * 0.05, outer - r * 0.035, dist) *
              (1.0 - smoothstep(outer - r * 0.02, outer - r * 0.005, dist));
  vec3 band = vec3(0.53, 0.33, 0.24);
  leaf = mix(leaf, band, rim * 0.8);
  float spine_band = smoothstep(inner + r * 0.03, inner + r * 0.04, dist) *
                     (1.0 - smoothstep(inner + r * 0.05, inner + r * 0.06, dist));
  leaf = mix(leaf, band, spine_band * 0.55);
  // Ink wash of far hills low on the leaf, kept off the middle in the reading form.
  float hill = 0.5 + 0.5 * sin(ang * 9.0 + 1.3) * cos(ang * 4.0);
  float hills = smoothstep(0.05, 0.0, dist / r - (0.42 + 0.08 * hill)) *
                smoothstep(0.30, 0.36, dist / r) * 0.18 * (reading_fan > 0.5 ? step(0.55, ang) : 1.0);
  leaf = mix(leaf, vec3(0.36, 0.42, 0.38), hills);
  leaf += hash(floor(p)) * 0.02 - 0.01;
  // Ribs: dark bamboo sticks between the pivot and the inner edge of the leaf.
  float rib_t = ang / max(span, 0.001) * 8.0;
  float rib_off = abs(fract(rib_t + 0.5) - 0.5);  // 0 on a stick
  float rib = 1.0 - smoothstep(0.10, 0.16, rib_off * mix(1.0, 3.0, dist / max(inner, 1.0)));
  float in_ribs = clamp((span - ang) / aa + 0.5, 0.0, 1.0) *
                  clamp((inner + 2.0 - dist) / edge + 0.5, 0.0, 1.0) * rib;
  vec3 wood = vec3(0.38, 0.25, 0.16);
  vec3 col = mount_col;
  float alpha = mount;
  col = mix(col, wood, in_ribs * 0.9);
  alpha = max(alpha, in_ribs);
  col = mix(col, leaf, in_leaf);
  alpha = max(alpha, in_leaf);
  // The pivot's rivet.
  float rivet = clamp((r * 0.025 - dist) / edge + 0.5, 0.0, 1.0) * step(0.001, k);
  col = mix(col, vec3(0.83, 0.67, 0.38), rivet);
  o_color = vec4(col, alpha);
}
