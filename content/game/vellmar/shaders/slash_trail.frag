#version 300 es
// The light a blade leaves, added over the scene. "style" picks the metal: 0 pale gold (any
// blade, and the raiders'), 1 cold steel blue, 2 warm bronze. A trail ("flash" 0) is brightest
// at its outer edge and fades inward; the sweep burns away from its start as "age" runs from 0
// to 1, so the light seems to follow the blade. A star ("flash" 1) is a four-pointed burst with
// a white core that flares and then shrinks as it ages.
precision highp float;
uniform float style;
uniform float flash;
uniform float age;
in vec2 v_uv;
out vec4 o_color;

vec3 edge_colour(float s) {
  if (s > 1.5) return vec3(1.0, 0.66, 0.32);
  if (s > 0.5) return vec3(0.62, 0.86, 1.0);
  return vec3(1.0, 0.86, 0.5);
}

void main() {
  float a = clamp(age, 0.0, 1.0);
  vec3 tint = edge_colour(style);
  if (flash > 0.5) {
    vec2 p = v_uv * 2.0 - 1.0;
    float grow = a < 0.25 ? mix(0.7, 1.0, a / 0.25) : mix(1.0, 0.35, (a - 0.25) / 0.75);
    p /= max(grow, 0.05);
    float r = length(p);
    // Four long rays and four short ones between them.
    float rays = max(1.0 - abs(p.x * p.y) * 22.0, 0.0) * (1.0 - smoothstep(0.2, 1.0, r));
    vec2 q = vec2(p.x + p.y, p.x - p.y) * 0.7071;
    float short_rays = max(1.0 - abs(q.x * q.y) * 40.0, 0.0) * (1.0 - smoothstep(0.1, 0.55, r));
    float core = 1.0 - smoothstep(0.0, 0.28, r);
    float light = max(max(rays, short_rays * 0.7), core);
    float alpha = light * (1.0 - a * a);
    if (alpha < 0.01) discard;
    o_color = vec4(mix(tint, vec3(1.0), core), alpha);
    return;
  }
  float u = v_uv.x, e = v_uv.y;
  // Thin at both ends of the sweep, bright along the edge.
  float ends = smoothstep(0.0, 0.12, u) * (1.0 - smoothstep(0.9, 1.0, u));
  float edge = pow(e, 2.2);
  // The tail burns away behind the blade as the trail ages.
  float tail = smoothstep(a * 1.1 - 0.1, a * 1.1 + 0.15, u);
  float alpha = (edge * 0.85 + e * 0.15) * ends * tail * (1.0 - a);
  if (alpha < 0.01) discard;
  vec3 colour = mix(tint * 0.75, mix(tint, vec3(1.0), 0.55), edge);
  o_color = vec4(colour, alpha);
}
