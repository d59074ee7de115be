#version 300 es
// The title's ink-wash mask: paper over the left of the screen, where the menu stands, washing
// out into the town behind along a ragged, bleeding edge. `reveal` 0 covers the whole screen with
// paper; as it grows to 1 the edge sweeps in from the right to rest at `split_x`, `softness`
// wide. The paper carries a fine fibre grain of its own.
precision highp float;
uniform vec2 preview_size;  // pixels
uniform float reveal;       // 0 all paper, 1 the town shows right of split_x
uniform float split_x;      // the resting edge, a fraction of the width
uniform float softness;     // the edge's width, a fraction of the width
uniform vec3 paper_color;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
             mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

float fbm(vec2 p) {
  float sum = 0.0;
  float amp = 0.5;
  for (int i = 0; i < 4; ++i) {
    sum += amp * noise(p);
    p *= 2.03;
    amp *= 0.5;
  }
  return sum;
}

void main() {
  vec2 size = max(preview_size, vec2(1.0));
  vec2 p = v_uv * size;
  float k = clamp(reveal, 0.0, 1.0);
  float soft = max(softness, 0.001);
  // The edge sweeps from past the right border to split_x, easing as it settles.
  float edge = mix(1.0 + 2.0 * soft, split_x, k);
  // Ragged ink: the edge wanders with the height and bleeds in small blots.
  vec2 q = vec2(p.x / size.y, p.y / size.y);
  float wander = (fbm(q * 3.1 + vec2(0.0, 4.0)) - 0.5) * soft * 1.6;
  float blots = (fbm(q * 11.0) - 0.5) * soft * 0.6;
  float x = v_uv.x + wander + blots;
  float cover = 1.0 - smoothstep(edge - soft * 0.5, edge + soft * 0.5, x);
  // A faint grey bloom where the wash is thin, as wet ink leaves on paper.
  float rim = smoothstep(0.0, 0.5, cover) * (1.0 - smoothstep(0.5, 1.0, cover));
  float grain = 0.035 * (noise(p * 0.9) - 0.5) + 0.02 * (noise(p * 0.23 + 7.0) - 0.5);
  vec3 ink = paper_color * (1.0 - 0.18 * rim) + grain;
  o_color = vec4(ink, cover * v_color.a);
}
