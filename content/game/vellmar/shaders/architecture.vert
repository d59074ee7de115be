#version 300 es
// Buildings, props, rocks and embankments: vertex-coloured, flat or smooth normals as the mesh
// gives them. Passes what the fragment stage needs for two shadowed lights and depth fog.
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_model;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 sun_shadow_matrix;   // world -> shadow map [0, 1] (xy) and depth (z)
uniform mat4 moon_shadow_matrix;
uniform float shadow_normal_offset;  // world units the lookup moves along the normal
out vec3 v_normal;
out vec4 v_color;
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
  v_normal = normal;
  v_color = a_color;
  vec4 eye = u_view * world;
  v_depth = -eye.z;
  gl_Position = u_projection * eye;
}
