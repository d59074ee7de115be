#version 300 es
// The sea before the battle board. "shore_z" is where the beach meets the water, wobbled along x
// as the beach is; landward of it the sheet thins out over the wet sand, seaward it deepens from
// pale shallows to green-blue. Swells run in toward the shore and break into a foam line that
// washes up and back ("water_time" seconds), with drifting ripples and glints everywhere.
precision highp float;
uniform float shore_z;
uniform float water_time;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];  // toward the scene
uniform vec3 u_light_color[4];      // colour times energy
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;  // begin, end, curve, density
uniform vec3 u_fog_color;
in vec3 v_world;
out vec4 o_color;

void main() {
  float x = v_world.x;
  float t = water_time;
  // Distance out to sea from the wobbled shore line (negative over the sand).
  float line = shore_z + 0.35 * sin(0.74 * x) + 0.22 * cos(1.32 * x);
  float d = v_world.z - line;
  // The wash runs up the sand and back every few seconds.
  float wash = 0.35 + 0.3 * sin(t * 0.8 + x * 0.21);
  float edge = -1.1 + wash;
  if (d < edge - 0.25) discard;
  vec3 shallow = vec3(0.55, 0.74, 0.70);
  vec3 deep = vec3(0.17, 0.38, 0.44);
  vec3 albedo = mix(shallow, deep, smoothstep(-0.4, 9.0, d));
  // Swells: crests rolling shoreward, fading as they near the beach.
  float swell = sin(d * 1.9 + t * 1.6 + 0.6 * sin(x * 0.37 + t * 0.3));
  float crest = smoothstep(0.82, 0.98, swell) * smoothstep(0.2, 1.5, d) *
                (1.0 - smoothstep(4.0, 14.0, d));
  // The foam line where the wash ends, and a lace of foam behind it.
  float foam_edge = 1.0 - smoothstep(0.0, 0.16, abs(d - edge));
  float lace = smoothstep(0.55, 0.95, sin(x * 5.3 + t * 1.1) * sin(d * 7.0 - t * 2.3)) *
               (1.0 - smoothstep(edge, edge + 1.1, d)) * step(edge, d);
  float ripple = sin(x * 3.1 + t * 1.3 + sin(v_world.z * 2.3 + t * 0.7) * 1.4) *
                 sin(v_world.z * 2.7 - t * 1.1 + sin(x * 1.7) * 1.2);
  float sparkle = smoothstep(0.6, 0.95, ripple) * 0.22;
  float foam = clamp(foam_edge * 0.95 + lace * 0.55 + crest * 0.6, 0.0, 1.0);
  vec3 n = vec3(0.0, 1.0, 0.0);
  vec3 light = u_ambient;
  vec3 glint = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    light += u_light_color[i] * max(dot(n, -normalize(u_light_direction[i])), 0.0);
    glint += u_light_color[i];
  }
  vec3 color = mix(albedo * light + sparkle * glint * 0.5, vec3(0.95, 0.97, 0.94) * light, foam);
  if (u_fog_enabled > 0.5) {
    float dist = distance(v_world, u_eye);
    float f = clamp((dist - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    color = mix(color, u_fog_color, clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0));
  }
  // Thin over the sand, clearer in the shallows, nearly opaque out at sea.
  float alpha = mix(0.45, 0.93, smoothstep(edge, edge + 5.0, d));
  alpha *= smoothstep(edge - 0.25, edge, d);
  o_color = vec4(color, max(alpha, foam * smoothstep(edge - 0.25, edge, d)));
}
