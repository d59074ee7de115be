#version 300 es
// The figure's dyed surfaces. Vertex colours hold the authored colours (palette 0 for cloth);
// a cloth vertex takes its channel's dye (the chosen palette over palette 0), skin, hair and
// brows the pigment ratio of the chosen colour over the authored one, both in linear light.
// The hood prints its picture on the back; the face reads its picture with the mouth frame.
// With village lighting the scene's lights, shadows and fog shade it, else a soft studio light.
precision highp float;
precision highp sampler2DShadow;
uniform vec3 u_ambient;
uniform int u_light_count;
uniform vec3 u_light_direction[4];
uniform vec3 u_light_color[4];
uniform float u_light_shadow[4];
uniform mat4 u_shadow_matrix[2];
uniform vec4 u_shadow_params[2];
uniform sampler2DShadow u_shadow0;
uniform sampler2DShadow u_shadow1;
uniform vec3 u_eye;
uniform float u_fog_enabled;
uniform vec4 u_fog;
uniform vec3 u_fog_color;

uniform float surface_kind;  // 0 textile, 1 skin, 2 hair, 3 ink, 4 headwear, 5 lash
uniform vec3 dye_main;
uniform vec3 dye_secondary;
uniform vec3 dye_trim;
uniform vec3 dye_accent;
uniform float use_back_print;
uniform sampler2D back_print;
uniform vec3 pigment_ratio;
uniform float village_lighting;
uniform float mannequin_surface;
uniform float mouth_frame;
uniform float use_face_picture;
uniform sampler2D face_picture;

in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in float v_code;
in float v_print;  // 1 on the part of the hood that carries the back print
in float v_rigid;  // 1 on the trade gear's pieces: linear colours, sheets lit from either side
out vec4 o_color;

vec3 to_linear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }
vec3 to_srgb(vec3 c) { return pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)); }

float pcf(sampler2DShadow map, vec3 p) {
  vec2 texel = 1.0 / vec2(textureSize(map, 0));
  float lit = 0.0;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) lit += texture(map, vec3(p.xy + vec2(x, y) * texel, p.z));
  return lit / 9.0;
}

float shadow_of(int which, vec3 n) {
  vec4 params = u_shadow_params[which];
  vec4 p = u_shadow_matrix[which] * vec4(v_world + n * params.z, 1.0);
  vec3 q = p.xyz / p.w * 0.5 + 0.5;
  if (q.x < 0.0 || q.x > 1.0 || q.y < 0.0 || q.y > 1.0 || q.z > 1.0) return 1.0;
  q.z -= params.y;
  float lit = which == 0 ? pcf(u_shadow0, q) : pcf(u_shadow1, q);
  return mix(1.0, lit, params.x);
}

vec3 village_light(vec3 n) {
  vec3 light = u_ambient;
  for (int i = 0; i < 4; ++i) {
    if (i >= u_light_count) break;
    float ndl = max(dot(n, -normalize(u_light_direction[i])) * 0.8 + 0.2, 0.0);
    float s = 1.0;
    if (u_light_shadow[i] > -0.5) s = shadow_of(u_light_shadow[i] > 0.5 ? 1 : 0, n);
    light += u_light_color[i] * ndl * s;
  }
  return light;
}

// The workshop's light: a warm key from the upper left front and a cool fill.
vec3 studio_light(vec3 n) {
  float key = max(dot(n, normalize(vec3(-0.45, 0.7, 0.55))) * 0.75 + 0.25, 0.0);
  float fill = max(dot(n, normalize(vec3(0.6, 0.2, 0.4))), 0.0);
  return vec3(0.42, 0.42, 0.45) + vec3(0.72, 0.68, 0.62) * key + vec3(0.12, 0.14, 0.18) * fill;
}

vec3 dye_of(float code) {
  int channel = int(floor(code * 4.0 + 0.5));
  if (channel == 0) return dye_main;
  if (channel == 1) return dye_secondary;
  if (channel == 2) return dye_trim;
  return dye_accent;
}

void main() {
  vec3 n = normalize(v_normal);
  // The gear's lathes and its sheets wind their faces either way, so a piece is lit on the side
  // the eye sees.
  if (v_rigid > 0.5) {
    if (dot(n, u_eye - v_world) < 0.0) n = -n;
  } else if (!gl_FrontFacing) {
    n = -n;
  }
  vec3 albedo = v_rigid > 0.5 ? v_color.rgb : to_linear(v_color.rgb);
  float code = v_code;
  if (use_face_picture > 0.5) {
    vec4 face = texture(face_picture, vec2(v_uv.x + 0.25 * mouth_frame, v_uv.y));
    albedo = to_linear(face.rgb);  // the picture is painted in the skin colour
  }
  int kind = int(surface_kind + 0.5);
  if (code < 0.9 && kind == 0) {
    albedo *= dye_of(code);
  } else if (kind == 1 || kind == 2 || kind == 3 || (kind == 0 && code > 0.5 && code < 1.5)) {
    // A face picture's dark mouth and lash lines keep their ink on a mannequin surface.
    float ink = use_face_picture > 0.5 && mannequin_surface > 0.5 ? smoothstep(0.05, 0.25, dot(albedo, vec3(0.33))) : 1.0;
    albedo *= mix(vec3(1.0), pigment_ratio, ink);
  }
  if (use_back_print > 0.5 && v_print > 0.5 && v_uv.x > 0.0 && v_uv.x < 1.0 && v_uv.y > 0.0 && v_uv.y < 1.0) {
    vec4 print = texture(back_print, v_uv);
    albedo = mix(albedo, to_linear(print.rgb), print.a);
  }
  vec3 color = to_srgb(albedo);
  vec3 light = village_lighting > 0.5 ? village_light(n) : studio_light(n);
  color *= light;
  if (village_lighting > 0.5 && u_fog_enabled > 0.5) {
    float d = distance(v_world, u_eye);
    float f = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    f = clamp(pow(f, max(u_fog.z, 0.001)) * u_fog.w, 0.0, 1.0);
    color = mix(color, u_fog_color, f);
  }
  o_color = vec4(color, 1.0);
}
