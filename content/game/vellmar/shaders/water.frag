#version 300 es
// Water: clear and light at the shore, deep green-blue over the bed, with drifting ripples
// ("water_time" seconds) and, in rain ("rainfall" 0..1), rings of falling drops. The shore fades
// out where the depth reaches 0, so the sheet meets the bank without a hard line.
precision highp float;
uniform float water_time;
uniform float rainfall;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];  // toward the scene
uniform vec3 u_light_color[4];      // colour times energy
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;  // begin, end, curve, density
uniform vec3 u_fog_color;
in vec3 v_world;
in float v_water_depth;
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
  // The sheet is level: the lights fall on it by their height, and each adds its own glint.
  vec3 n = vec3(0.0, 1.0, 0.0);
  vec3 light = u_ambient;
  vec3 glint = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    light += u_light_color[i] * max(dot(n, -normalize(u_light_direction[i])), 0.0);
    glint += u_light_color[i];
  }
  vec3 color = albedo * light + sparkle * glint * 0.5;
  if (u_fog_enabled > 0.5) {
    float d = distance(v_world, u_eye);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    color = mix(color, u_fog_color, clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0));
  }
  float alpha = mix(0.35, 0.9, depth) * smoothstep(0.0, 0.03, v_water_depth);
  o_color = vec4(color, alpha);
}
