#version 300 es
// Water: clear and light at the shore, deep green-blue over the bed, with drifting ripples
// ("water_time" seconds) and, in rain ("rainfall" 0..1), rings of falling drops. The shore fades
// out where the depth reaches 0, so the sheet meets the bank without a hard line.
precision highp float;
uniform float water_time;
uniform float rainfall;
uniform vec3 ambient_color;
uniform vec3 sun_direction;
uniform vec3 sun_color;
uniform vec3 fog_color;
uniform float fog_begin;
uniform float fog_end;
uniform float fog_curve;
uniform float fog_density;
in vec3 v_world;
in float v_water_depth;
in float v_depth;
out vec4 o_color;

float hash(vec2 p) { return fract(sin(dot(p, vec2(41.3, 289.1))) * 15731.743); }

void main() {
  vec2 p = v_world.xz;
  float t = water_time;
  float depth = clamp(v_water_depth / 0.28, 0.0, 1.0);
  vec3 shallow = vec3(0.47, 0.63, 0.60);
  vec3 deep = vec3(0.16, 0.33, 0.38);
  vec3 albedo = mix(shallow, deep, smoothstep(0.0, 1.0, depth));
  float ripple = sin(p.x * 3.1 + t * 1.3 + sin(p.y * 2.3 + t * 0.7) * 1.4) *
                 sin(p.y * 2.7 - t * 1.1 + sin(p.x * 1.7) * 1.2);
  float sparkle = smoothstep(0.55, 0.95, ripple) * 0.25;
  // Rain: each cell of a fine grid holds one ring growing from a random moment.
  vec2 cell = floor(p * 3.0);
  float start = hash(cell);
  float phase = fract(t * 0.9 + start);
  vec2 centre = (cell + vec2(hash(cell + 7.0), hash(cell + 13.0))) / 3.0;
  float ring = 1.0 - smoothstep(0.0, 0.03, abs(distance(p, centre) - phase * 0.3));
  sparkle += ring * (1.0 - phase) * rainfall * 0.6;
  vec3 n = vec3(0.0, 1.0, 0.0);
  vec3 light = ambient_color + sun_color * max(dot(n, -sun_direction), 0.0);
  vec3 color = albedo * light + sparkle * (sun_color + ambient_color) * 0.5;
  float span = max(fog_end - fog_begin, 0.001);
  float fog = pow(clamp((v_depth - fog_begin) / span, 0.0, 1.0), max(fog_curve, 0.001));
  color = mix(color, fog_color, fog * fog_density);
  float alpha = mix(0.35, 0.9, depth) * smoothstep(0.0, 0.03, v_water_depth);
  o_color = vec4(color, alpha);
}
