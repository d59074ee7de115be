#version 300 es
// Terrain ground. The atlas gives each cell its tile (alpha 1 where the tile is turf, tinted by
// the season's "grass" and "meadow"; alpha 0 where it keeps its own colour). Banks and channel
// beds take their colour from their height: damp soil just below level 0, dark silt toward the
// bed. The road mask (one texel a cell) lays trail soil over earth and paved cells; the field
// mask (2 x 2 texels a cell: R soil level, G 255 whole plot, 192 joined quarters) draws tilled
// soil, darker the wetter it is. Lit like the buildings: ambient, sun and moon, depth fog.
precision highp float;
precision highp sampler2DShadow;
uniform sampler2D atlas;
uniform sampler2D road_mask;
uniform vec2 road_mask_origin;
uniform sampler2D field_mask;
uniform vec3 grass;
uniform vec3 meadow;
uniform bool village_coast_exit;
uniform vec3 trail_soil;
// What the renderer gives every world program: ambient light, up to four directional lights
// (two of them with a shadow map each), the eye and the depth fog.
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];  // toward the scene
uniform vec3 u_light_color[4];      // colour times energy
uniform float u_light_shadow[4];    // -1, or which shadow map
uniform mat4 u_shadow_matrix[2];
uniform vec4 u_shadow_params[2];  // opacity, depth bias, normal offset (world units), unused
uniform sampler2DShadow u_shadow0;
uniform sampler2DShadow u_shadow1;
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;  // begin, end, curve, density
uniform vec3 u_fog_color;
in vec3 v_world;
in vec3 v_local;
in vec3 v_normal;
in vec2 v_uv;
out vec4 o_color;

float pcf(sampler2DShadow map, vec3 p) {
  vec2 texel = 1.0 / vec2(textureSize(map, 0));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(map, vec3(p.xy + vec2(x, y) * texel, p.z));
  return lit / 9.0;
}

// 1 where lit, toward 1 - opacity in the shadow of map `which`.
float shadow_of(int which, vec3 n) {
  vec4 params = u_shadow_params[which];
  vec4 p = u_shadow_matrix[which] * vec4(v_world + n * params.z, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  q.z -= params.y;
  float lit = which == 0 ? pcf(u_shadow0, q) : pcf(u_shadow1, q);
  return mix(1.0, lit, params.x);
}

vec3 light_at(vec3 n) {
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    float ndl = max(dot(n, -normalize(u_light_direction[i])), 0.0);
    if (ndl <= 0.0) continue;
    float s = 1.0;
    if (u_light_shadow[i] > -0.5) s = shadow_of(u_light_shadow[i] > 0.5 ? 1 : 0, n);
    light += u_light_color[i] * ndl * s;
  }
  return light;
}

vec3 fogged(vec3 color) {
  if (u_fog_enabled < 0.5) return color;
  float d = distance(v_world, u_eye);
  float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
  f = clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0);
  return mix(color, u_fog_color, f);
}

// A soft value noise for the meadow patches.
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x),
             mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}

void main() {
  vec2 ground = v_local.xz;
  vec4 tile = texture(atlas, v_uv);
  float patches = smoothstep(0.35, 0.75, noise(ground * 0.27) * 0.7 + noise(ground * 1.3) * 0.3);
  vec3 turf = mix(grass, meadow, patches);
  vec3 albedo = mix(tile.rgb, turf * (0.6 + 0.8 * tile.rgb), tile.a);

  // Roads: the mask is sampled with bilinear filtering, so the trail's edge falls between cells.
  vec2 road_size = vec2(textureSize(road_mask, 0));
  vec2 road_at = (ground - road_mask_origin + 0.5) / road_size;
  float road = texture(road_mask, road_at).r;
  if (road_at.x < 0.0 || road_at.y < 0.0 || road_at.x > 1.0 || road_at.y > 1.0) road = 0.0;
  // Beyond the coast the village's trail runs on to the shore.
  if (village_coast_exit && ground.y > road_mask_origin.y + road_size.y - 0.5) {
    road = 1.0 - smoothstep(0.7, 1.2, abs(ground.x - (3.5 + 0.1 * (48.0 - ground.y))));
  }
  vec3 soil = dot(trail_soil, vec3(1.0)) > 0.0 ? trail_soil : vec3(0.55, 0.45, 0.32);
  albedo = mix(albedo, soil * (0.85 + 0.3 * noise(ground * 5.0)), smoothstep(0.25, 0.75, road) * (1.0 - tile.a * 0.35));

  // Plots: R is the soil level (64 dry, 251 wet); a texel with R 0 is untilled.
  vec2 field_size = vec2(textureSize(field_mask, 0));
  vec2 field_at = (ground + 0.5) * 2.0 / field_size;
  vec2 field = texture(field_mask, field_at).rg;
  if (field_at.x >= 0.0 && field_at.y >= 0.0 && field_at.x <= 1.0 && field_at.y <= 1.0 && field.r > 0.0) {
    float wet = smoothstep(0.25, 0.98, field.r);
    vec3 tilled = mix(vec3(0.52, 0.39, 0.26), vec3(0.30, 0.22, 0.15), wet);
    albedo = mix(albedo, tilled, smoothstep(0.05, 0.3, field.r));
  }

  // Banks and beds by height: damp soil below level 0, silt toward the bed.
  float below = clamp(-v_local.y / 0.46, 0.0, 1.0);
  vec3 bank = mix(vec3(0.47, 0.41, 0.30), vec3(0.26, 0.25, 0.20), smoothstep(0.3, 1.0, below));
  albedo = mix(albedo, bank, smoothstep(0.0, 0.18, below));

  vec3 n = normalize(v_normal);
  if (!gl_FrontFacing) n = -n;
  o_color = vec4(fogged(albedo * light_at(n)), 1.0);
}
