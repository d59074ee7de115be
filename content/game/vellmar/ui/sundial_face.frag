#version 300 es
// The sundial's face: a round stone dial whose sky ring follows the day (night blue, dawn rose,
// noon gold), a gnomon shadow turning with the hour, and rain streaks or falling snow flakes
// over it that thicken with the precipitation.
precision highp float;
uniform float clock_fraction;  // 0 midnight, 0.5 noon
uniform float precipitation;   // 0 to 1
uniform float is_snow;         // 1.0 for snow, else 0.0
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

float hash(vec2 p) { return fract(sin(dot(p, vec2(41.3, 289.1))) * 43758.5453); }

void main() {
  vec2 p = v_uv * 2.0 - 1.0;  // -1..1, y down
  float r = length(p);
  float aa = max(fwidth(r), 0.002);
  float cover = 1.0 - smoothstep(0.94 - aa, 0.94 + aa, r);
  if (cover <= 0.0) discard;
  const float TAU = 6.28318530718;
  // The light of the day: 0 at midnight, 1 at noon.
  float light = 0.5 - 0.5 * cos(clock_fraction * TAU);
  vec3 night = vec3(0.16, 0.20, 0.33);
  vec3 dawn = vec3(0.86, 0.55, 0.45);
  vec3 noon = vec3(0.95, 0.83, 0.55);
  vec3 sky = light < 0.5 ? mix(night, dawn, light * 2.0) : mix(dawn, noon, light * 2.0 - 1.0);
  // Stone face inside, sky ring at the rim.
  vec3 stone = mix(vec3(0.86, 0.81, 0.70), vec3(0.42, 0.40, 0.40), 1.0 - light);
  float ring = smoothstep(0.62, 0.66, r);
  vec3 col = mix(stone, sky, ring);
  // Hour ticks on the ring: twelve double hours.
  float a = atan(p.x, -p.y);
  float tick = abs(fract(a / TAU * 12.0 + 0.5) - 0.5);
  col = mix(col, vec3(0.24, 0.18, 0.15), (1.0 - smoothstep(0.02, 0.05, tick)) *
                                             step(0.70, r) * step(r, 0.86) * 0.7);
  // The gnomon's shadow: noon points up, midnight down, turning clockwise.
  float hand = clock_fraction * TAU + 3.14159265;
  vec2 dir = vec2(sin(hand), -cos(hand));
  float along = dot(p, dir);
  float side = abs(dot(p, vec2(-dir.y, dir.x)));
  float shadow = step(0.0, along) * step(along, 0.58) * (1.0 - smoothstep(0.025, 0.05, side));
  col = mix(col, vec3(0.20, 0.15, 0.12), shadow * (0.35 + 0.5 * light));
  // The sun or the moon on the sky ring.
  vec2 orb = vec2(sin(clock_fraction * TAU + 3.14159265), -cos(clock_fraction * TAU + 3.14159265)) * -0.78;
  float glow = 1.0 - smoothstep(0.06, 0.10, length(p - orb));
  col = mix(col, light > 0.3 ? vec3(1.0, 0.88, 0.45) : vec3(0.92, 0.93, 0.98), glow);
  // Weather: slanted rain streaks, or drifting flakes, denser with the precipitation.
  float amount = clamp(precipitation, 0.0, 1.0);
  if (amount > 0.0) {
    vec2 q = v_uv * vec2(18.0, 6.0);
    if (is_snow > 0.5) {
      // Two layers of flakes, each somewhere in its cell and of its own size.
      float flakes = 0.0;
      for (int layer = 0; layer < 2; ++layer) {
        float scale = layer == 0 ? 9.0 : 15.0;
        vec2 g = v_uv * scale + vec2(float(layer) * 0.37, 0.0);
        vec2 cell = floor(g);
        vec2 off = vec2(hash(cell + 3.1), hash(cell + 7.7)) * 0.6 + 0.2;
        float size = mix(0.07, 0.16, hash(cell + 1.3)) * (layer == 0 ? 1.0 : 0.7);
        float on = step(hash(cell + float(layer) * 11.0), amount);
        flakes = max(flakes, on * (1.0 - smoothstep(size * 0.6, size, length(fract(g) - off))));
      }
      col = mix(col, vec3(0.97, 0.98, 1.0), flakes * 0.92);
    } else {
      q.x += v_uv.y * 5.0;
      float lane = floor(q.x);
      float streak = step(hash(vec2(lane, floor(q.y))), amount) *
                     (1.0 - smoothstep(0.04, 0.12, abs(fract(q.x) - 0.5)));
      col = mix(col, vec3(0.62, 0.72, 0.84), streak * 0.8);
    }
    col = mix(col, vec3(0.5, 0.55, 0.62), 0.25 * amount);
  }
  // The dark rim.
  col = mix(col, vec3(0.30, 0.24, 0.20), smoothstep(0.88, 0.92, r));
  o_color = vec4(col, cover * v_color.a);
}
