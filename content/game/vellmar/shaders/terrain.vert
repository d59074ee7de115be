#version 300 es
// Terrain ground: positions on the map plane (one unit a cell), smooth normals, and the
// coordinate of each vertex in the ground tile atlas. Passes the world point for the masks.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 3) in vec2 a_uv;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 sun_shadow_matrix;
uniform mat4 moon_shadow_matrix;
uniform float shadow_normal_offset;
out vec3 v_world;
out vec3 v_local;
out vec3 v_normal;
out vec2 v_uv;
out vec3 v_sun_coord;
out vec3 v_moon_coord;
out float v_depth;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  vec3 normal = normalize(mat3(u_model) * a_normal);
  vec4 lookup = vec4(world.xyz + normal * shadow_normal_offset, 1.0);
  vec4 sun = sun_shadow_matrix * lookup;
  vec4 moon = moon_shadow_matrix * lookup;
  v_sun_coord = sun.xyz / sun.w;
  v_moon_coord = moon.xyz / moon.w;
  v_world = world.xyz;
  v_local = a_position;
  v_normal = normal;
  v_uv = a_uv;
  vec4 eye = u_view * world;
  v_depth = -eye.z;
  gl_Position = u_projection * eye;
}
