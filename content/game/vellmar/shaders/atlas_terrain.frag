#version 300 es
// The map's paper-and-ink ground: water red in the mask, dry ground or earth green, stone blue,
// grass black. Each use gets a wash of its own colour, with a soft fibre of noise so the plane
// reads as paper rather than flat paint, and the coast and river banks a darker ink edge.
precision highp float;
uniform sampler2D land_use;
uniform vec3 u_ambient;
in vec2 v_uv;
in vec3 v_world;
out vec4 o_color;

float fibre(vec2 p) {
  return fract(sin(dot(floor(p * 3.0), vec2(12.9898, 78.233))) * 43758.5453);
}

void main() {
  vec3 use = texture(land_use, v_uv).rgb;
  vec3 grass = vec3(0.64, 0.69, 0.47);
  vec3 earth = vec3(0.80, 0.70, 0.53);
  vec3 stone = vec3(0.73, 0.72, 0.67);
  vec3 water = vec3(0.50, 0.65, 0.66);
  vec3 color = grass;
  color = mix(color, earth, use.g);
  color = mix(color, stone, use.b);
  color = mix(color, water, use.r);
  // An ink edge where water meets land (the mask is filtered: its red is partial there).
  float shore = 1.0 - abs(use.r * 2.0 - 1.0);
  color = mix(color, vec3(0.33, 0.42, 0.42), shore * 0.35);
  color *= 0.96 + 0.06 * fibre(v_world.xz);
  o_color = vec4(color * clamp(u_ambient + vec3(0.25), 0.8, 1.1), 1.0);
}
