#version 300 es
// Grass cards, one instance a tuft. The instance's custom values: atlas frame / 5, the ground
// normal's x and z (as n * 0.5 + 0.5) and the sway phase. Cards over a road or a tilled texel
// fold away to nothing; in winter ("dormant") they stand lower and stiller, in rain they bow.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec2 a_uv;
layout(location = 8) in vec4 i_row0;
layout(location = 9) in vec4 i_row1;
layout(location = 10) in vec4 i_row2;
layout(location = 12) in vec4 i_custom;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_node;
uniform float flora_time;  // seconds of sway, from the view
uniform sampler2D road_mask;
uniform vec2 road_mask_origin;
uniform sampler2D field_mask;
uniform vec2 terrain_origin;
uniform bool dormant;
uniform float rainfall;
out vec2 v_uv;
out vec3 v_ground_normal;
out float v_height;
out vec3 v_world;
out float v_frame;
void main() {
  mat4 instance = transpose(mat4(i_row0, i_row1, i_row2, vec4(0.0, 0.0, 0.0, 1.0)));
  vec3 root = vec3(i_row0.w, i_row1.w, i_row2.w);
  vec2 ground = root.xz + terrain_origin;
  vec2 road_size = vec2(textureSize(road_mask, 0));
  vec2 road_at = (floor(ground + 0.5) - road_mask_origin + 0.5) / road_size;
  float road = texture(road_mask, road_at).r;
  vec2 field_size = vec2(textureSize(field_mask, 0));
  vec2 field_at = (floor((ground + 0.5) * 2.0) + 0.5) / field_size;
  float tilled = texture(field_mask, field_at).r;
  bool inside_road = all(greaterThanEqual(road_at, vec2(0.0))) && all(lessThanEqual(road_at, vec2(1.0)));
  bool inside_field = all(greaterThanEqual(field_at, vec2(0.0))) && all(lessThanEqual(field_at, vec2(1.0)));
  float hidden = (inside_road && road > 0.5) || (inside_field && tilled > 0.0) ? 0.0 : 1.0;

  vec3 local = a_position;
  float lift = clamp(local.y, 0.0, 1.0);
  if (dormant) local.y *= 0.72;
  float phase = i_custom.z * 6.2831853;
  float sway = sin(flora_time * (dormant ? 0.9 : 1.7) + phase) * (dormant ? 0.03 : 0.07);
  local.x += sway * lift * lift;
  local.z += rainfall * 0.12 * lift * lift;
  local.y -= rainfall * 0.08 * lift * lift;
  local *= hidden;
  vec4 world = u_node * (instance * vec4(local, 1.0));
  v_uv = a_uv;
  v_frame = floor(i_custom.x * 5.0 + 0.5);
  // A card drawn on its own (a weed) has no custom values: it stands on level ground.
  v_ground_normal = dot(i_custom, i_custom) > 0.0
                        ? vec3(i_custom.y * 2.0 - 1.0, 0.0, i_custom.w * 2.0 - 1.0)
                        : vec3(0.0);
  v_ground_normal.y = sqrt(max(0.0, 1.0 - dot(v_ground_normal.xz, v_ground_normal.xz)));
  v_height = lift;
  v_world = world.xyz;
  gl_Position = u_projection * u_view * world;
}
