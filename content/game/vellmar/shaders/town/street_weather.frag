#version 300 es
// The town's screen weather over its picture: the low sun's warm shafts slanting with the sun,
// and rain or snow falling in front of the streets. The shafts are fixed to the ground as the
// camera pans ("view_center", "view_span" in ground units); the streaks and flakes fall with
// the town's clock ("clock", seconds), as hard as "intensity" (0 to 1), flakes when "snow" is 1.
// The weather greys the picture a little, more as it falls harder.
precision highp float;
uniform sampler2D u_texture;
uniform float shaft_strength;
uniform vec2 shaft_direction;
uniform vec2 view_center;
uniform vec2 view_span;
uniform float snow;
uniform float intensity;
uniform float clock;
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;

float hash(vec2 p) {
  p = fract(p * vec2(123.34, 456.21));
  p += dot(p, p + 45.32);
  return fract(p.x * p.y);
}

// Thin slanted streaks in cells of the screen, each cell one drop at a random phase.
float rain_layer(vec2 uv, float scale, float speed, float seed) {
  vec2 p = uv * vec2(scale, scale * 0.22);
  p.x += p.y * 0.12;
  p.y += clock * speed;
  vec2 cell = floor(p);
  float r = hash(cell + seed);
  if (r > 0.55) return 0.0;
  vec2 f = fract(p);
  float x = abs(f.x - (0.2 + 0.6 * fract(r * 13.7)));
  float head = fract(r * 7.1);
  float y = fract(f.y + head);
  return smoothstep(0.035, 0.0, x) * smoothstep(0.0, 0.35, y) * smoothstep(1.0, 0.6, y);
}

// Soft round flakes drifting down and sideways.
float snow_layer(vec2 uv, float scale, float speed, float seed) {
  vec2 p = uv * scale;
  p.y += clock * speed;
  p.x += sin(clock * 0.7 + p.y * 0.9 + seed) * 0.35;
  vec2 cell = floor(p);
  float r = hash(cell + seed);
  if (r > 0.6) return 0.0;
  vec2 centre = vec2(0.25 + 0.5 * fract(r * 17.3), 0.25 + 0.5 * fract(r * 5.9));
  float d = length(fract(p) - centre);
  return smoothstep(0.11, 0.03, d);
}

void main() {
  vec4 picture = texture(u_texture, v_uv) * v_color;
  vec3 lit = picture.rgb;
  // The shafts: bands across the sun's direction on the ground, fading toward the bottom.
  vec2 ground = view_center + (v_uv - 0.5) * view_span;
  vec2 across = vec2(shaft_direction.y, -shaft_direction.x);
  float s = dot(ground, across);
  float bands = smoothstep(0.35, 1.0, 0.5 + 0.5 * sin(s * 0.9) * sin(s * 0.37 + 1.7));
  lit += vec3(1.0, 0.9, 0.68) * bands * (1.0 - v_uv.y * 0.5) * shaft_strength * 0.16 * picture.a;
  // The weather: grey light, then the streaks or flakes in front.
  float k = clamp(intensity, 0.0, 1.0);
  vec3 grey = vec3(dot(lit, vec3(0.3, 0.59, 0.11)));
  lit = mix(lit, grey * vec3(0.92, 0.95, 1.0), k * 0.28);
  vec2 screen = vec2(v_uv.x * (view_span.x / max(view_span.y, 0.01)), 1.0 - v_uv.y);
  if (snow > 0.5) {
    float flakes = snow_layer(screen, 22.0, 0.9, 1.0) + snow_layer(screen, 34.0, 0.6, 7.0) * 0.7;
    lit = mix(lit, vec3(0.97, 0.98, 1.0), clamp(flakes * k * 1.4, 0.0, 0.9));
  } else {
    float drops = rain_layer(screen, 60.0, 9.0, 3.0) + rain_layer(screen, 95.0, 12.0, 11.0) * 0.6;
    lit = mix(lit, vec3(0.86, 0.9, 0.95), clamp(drops * k * 0.55, 0.0, 0.6));
  }
  o_color = vec4(lit, picture.a);
}
