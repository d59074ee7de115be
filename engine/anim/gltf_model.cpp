// glTF reading with tinygltf (its JSON on nlohmann; pictures kept encoded, decoded by users).
#include "engine/anim/gltf_model.hpp"

#include <cstring>
#include <nlohmann/json.hpp>

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <tiny_gltf.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

// Pictures stay encoded: the game decodes them when it makes textures.
bool keep_encoded(tinygltf::Image* image, const int, std::string*, std::string*, int, int,
                  const unsigned char* bytes, int size, void*) {
  image->image.assign(bytes, bytes + size);
  // Marks the picture as not decoded; the bytes in image are still the encoded file. Returning
  // true makes tinygltf accept it.
  image->width = image->height = -1;
  return true;
}

// Copies a tinygltf value tree into JSON by recursion, so extras can be walked and dumped with one
// library. Kinds without a JSON match, such as binary, become null.
nlohmann::json to_json(const tinygltf::Value& v) {
  switch (v.Type()) {
    case tinygltf::NULL_TYPE: return nullptr;
    case tinygltf::BOOL_TYPE: return v.Get<bool>();
    case tinygltf::INT_TYPE: return v.Get<int>();
    case tinygltf::REAL_TYPE: return v.Get<double>();
    case tinygltf::STRING_TYPE: return v.Get<std::string>();
    case tinygltf::ARRAY_TYPE: {
      nlohmann::json a = nlohmann::json::array();
      for (std::size_t i = 0; i < v.ArrayLen(); ++i) a.push_back(to_json(v.Get(static_cast<int>(i))));
      return a;
    }
    case tinygltf::OBJECT_TYPE: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& k : v.Keys()) o[k] = to_json(v.Get(k));
      return o;
    }
    default: return nullptr;
  }
}

// Reads an accessor as `width` floats per element (integers converted, normalised ones scaled).
bool read_floats(const tinygltf::Model& m, int index, int width, std::vector<float>& out) {
  // Callers pass -1 for an attribute that is absent, so this test is also how a missing attribute
  // is reported.
  if (index < 0 || index >= static_cast<int>(m.accessors.size())) return false;
  const auto& a = m.accessors[static_cast<std::size_t>(index)];
  const int comps = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
  // An accessor without a buffer view has no bytes of its own to read here, so it is refused.
  if (comps < 1 || a.bufferView < 0) return false;
  const auto& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
  const auto& buf = m.buffers[static_cast<std::size_t>(view.buffer)].data;
  const int csize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
  // In glTF a stride of zero means the elements are tightly packed, so the element size stands in
  // for it.
  const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(csize * comps);
  const std::size_t base = view.byteOffset + a.byteOffset;
  // The last element needs only its own bytes, not a full stride: 3 elements of 12 bytes at stride
  // 16 need 2 * 16 + 12 = 44. The test on count keeps the unsigned subtraction from wrapping when
  // it is zero.
  if (base + stride * (a.count ? a.count - 1 : 0) + static_cast<std::size_t>(csize * comps) > buf.size())
    return false;
  // Zero filling settles the components the accessor lacks, and the loop below ignores those
  // beyond width. The output therefore holds exactly count * width floats.
  out.assign(a.count * static_cast<std::size_t>(width), 0.0f);
  for (std::size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = buf.data() + base + i * stride;
    for (int c = 0; c < comps && c < width; ++c) {
      const unsigned char* q = p + c * csize;
      float v = 0.0f;
      switch (a.componentType) {
        // Copied with memcpy because the byte pointer need not be aligned for a float.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&v, q, 4); break;
        // Normalised bytes map 0..255 to 0..1, so 51 becomes 0.2; plain ones, such as joint
        // numbers, keep their value.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: v = *q; if (a.normalized) v /= 255.0f; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          std::uint16_t s;
          std::memcpy(&s, q, 2);
          v = s;
          if (a.normalized) v /= 65535.0f;
          break;
        }
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
          std::uint32_t s;
          std::memcpy(&s, q, 4);
          v = static_cast<float>(s);
          break;
        }
        // Other component types, signed bytes and shorts among them, fail the whole read.
        default: return false;
      }
      out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = v;
    }
  }
  return true;
}

Xform node_xform(const tinygltf::Node& n) {
  Xform t;
  // tinygltf leaves these arrays empty when the node omits them, so each size test keeps the
  // default of Xform for that part.
  if (n.translation.size() == 3)
    t.translation = {static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                     static_cast<float>(n.translation[2])};
  // glTF stores x, y, z, w. The quaternion is normalised again because rounding in the file or in
  // the conversion to float can leave it slightly off unit length.
  if (n.rotation.size() == 4)
    t.rotation = normalize(Quat{static_cast<float>(n.rotation[0]), static_cast<float>(n.rotation[1]),
                                static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])});
  if (n.scale.size() == 3)
    t.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
               static_cast<float>(n.scale[2])};
  return t;
}

std::vector<Vec3> as_vec3(const std::vector<float>& f) {
  std::vector<Vec3> out(f.size() / 3);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {f[i * 3], f[i * 3 + 1], f[i * 3 + 2]};
  return out;
}

// Joins all primitives of the node's mesh into one set of vertex arrays, with one surface and one
// material entry per primitive. Every per-vertex array in use has to grow by the same number of
// vertices in each round, which is what append and the padding of blend shapes are for.
bool read_mesh(const tinygltf::Model& m, const tinygltf::Node& node, ModelMesh& out,
               std::string* error) {
  const auto& mesh = m.meshes[static_cast<std::size_t>(node.mesh)];
  // The node's name wins, so two nodes that share a mesh can still be told apart by name.
  out.name = node.name.empty() ? mesh.name : node.name;
  out.skin = node.skin;
  out.transform = to_matrix(node_xform(node));
  std::vector<std::string> shape_names;
  if (mesh.extras.Has("targetNames")) {
    const auto& names = mesh.extras.Get("targetNames");
    for (std::size_t i = 0; i < names.ArrayLen(); ++i)
      shape_names.push_back(names.Get(static_cast<int>(i)).Get<std::string>());
  }
  MeshData& d = out.data;
  // Returns false so that a failing step can report and leave in one statement; out.name must be
  // set before it is used.
  auto fail = [&](const std::string& why) {
    if (error) *error = "mesh " + out.name + ": " + why;
    return false;
  };
  for (const auto& prim : mesh.primitives) {
    if (prim.mode != TINYGLTF_MODE_TRIANGLES) return fail("not triangles");
    const auto attr = [&](const char* name) {
      const auto it = prim.attributes.find(name);
      return it == prim.attributes.end() ? -1 : it->second;
    };
    // Indices in the file count from the start of their own primitive. After a first primitive of
    // 100 vertices, index 5 of the second must become 105.
    const std::uint32_t first_vertex = static_cast<std::uint32_t>(d.positions.size());
    std::vector<float> f;
    if (!read_floats(m, attr("POSITION"), 3, f)) return fail("no positions");
    // The positions decide the vertex count; every other attribute is measured against n.
    const std::size_t n = f.size() / 3;
    for (Vec3 p : as_vec3(f)) d.positions.push_back(p);
    auto append = [&](const char* name, int width, auto push, auto fallback) {
      std::vector<float> g;
      // An attribute whose count differs from the positions is treated as missing and gets the
      // fallback for all n vertices, so the arrays stay parallel.
      const bool ok = read_floats(m, attr(name), width, g) && g.size() == n * static_cast<std::size_t>(width);
      for (std::size_t i = 0; i < n; ++i) ok ? push(&g[i * static_cast<std::size_t>(width)]) : fallback();
      return ok;
    };
    const bool has_normals = attr("NORMAL") >= 0, has_colors = attr("COLOR_0") >= 0,
               has_uvs = attr("TEXCOORD_0") >= 0, has_joints = attr("JOINTS_0") >= 0,
               has_codes = attr("_SURFACE") >= 0, has_custom = attr("_CROWD") >= 0;
    // The second test covers a primitive without normals after one that had them: it still has to
    // add n entries. The same pattern repeats for the attributes below.
    if (has_normals || !d.normals.empty())
      append("NORMAL", 3, [&](const float* v) { d.normals.push_back({v[0], v[1], v[2]}); },
             [&] { d.normals.push_back({0, 1, 0}); });
    if (has_colors || !d.colors.empty()) {
      // The width follows the file because reading three-component colours as four would leave
      // alpha at 0; with width 3 the push sets it to 1.
      const int width = attr("COLOR_0") >= 0 &&
                                m.accessors[static_cast<std::size_t>(attr("COLOR_0"))].type == TINYGLTF_TYPE_VEC3
                            ? 3 : 4;
      append("COLOR_0", width,
             [&](const float* v) { d.colors.push_back({v[0], v[1], v[2], width == 4 ? v[3] : 1.0f}); },
             [&] { d.colors.push_back(WHITE); });
    }
    if (has_uvs || !d.uvs.empty())
      append("TEXCOORD_0", 2, [&](const float* v) { d.uvs.push_back({v[0], v[1]}); },
             [&] { d.uvs.push_back({}); });
    // Joints and weights are appended under one condition, so the two arrays grow together.
    if (has_joints || !d.joints.empty()) {
      append("JOINTS_0", 4,
             [&](const float* v) {
               // The joint numbers passed through float, which holds every 16-bit integer exactly,
               // so the cast back loses nothing.
               d.joints.push_back({static_cast<std::uint16_t>(v[0]), static_cast<std::uint16_t>(v[1]),
                                   static_cast<std::uint16_t>(v[2]), static_cast<std::uint16_t>(v[3])});
             },
             [&] { d.joints.push_back({0, 0, 0, 0}); });
      append("WEIGHTS_0", 4, [&](const float* v) { d.weights.push_back({v[0], v[1], v[2], v[3]}); },
             [&] { d.weights.push_back({0, 0, 0, 0}); });
    }
    if (has_codes || !out.surface_codes.empty())
      append("_SURFACE", 1, [&](const float* v) { out.surface_codes.push_back(v[0]); },
             [&] { out.surface_codes.push_back(0.0f); });
    // Four free floats a vertex (the crowd's bone pair, weight and surface code).
    if (has_custom || !d.custom.empty())
      append("_CROWD", 4, [&](const float* v) { d.custom.push_back({v[0], v[1], v[2], v[3]}); },
             [&] { d.custom.push_back({0, 0, 0, 0}); });
    // Blend shapes: offsets per target, named by the mesh's targetNames.
    for (std::size_t t = 0; t < prim.targets.size(); ++t) {
      // A target first met in a later primitive gets zero offsets for the first_vertex vertices
      // already stored, so its entries line up with the positions. Targets without a name are
      // called "shape0", "shape1" and so on.
      if (d.blend_shapes.size() <= t) {
        BlendShape s;
        s.name = t < shape_names.size() ? shape_names[t] : "shape" + std::to_string(t);
        s.positions.assign(first_vertex, Vec3{});
        s.normals.assign(first_vertex, Vec3{});
        d.blend_shapes.push_back(std::move(s));
      }
      // The reference is taken after the push_back above, which may have moved the vector's
      // elements.
      BlendShape& s = d.blend_shapes[t];
      const auto& target = prim.targets[t];
      std::vector<float> g;
      const auto pos = target.find("POSITION");
      if (pos != target.end() && read_floats(m, pos->second, 3, g)) {
        for (Vec3 v : as_vec3(g)) s.positions.push_back(v);
      } else {
        s.positions.resize(d.positions.size());
      }
      const auto nor = target.find("NORMAL");
      if (nor != target.end() && read_floats(m, nor->second, 3, g)) {
        for (Vec3 v : as_vec3(g)) s.normals.push_back(v);
      } else {
        s.normals.resize(d.positions.size());
      }
    }
    // Shapes that earlier primitives had and this one lacks are padded here, so each shape covers
    // all vertices so far.
    for (BlendShape& s : d.blend_shapes) {
      s.positions.resize(d.positions.size());
      s.normals.resize(d.positions.size());
    }
    MeshSurface surface;
    surface.first = static_cast<std::uint32_t>(d.indices.size());
    if (prim.indices >= 0) {
      if (!read_floats(m, prim.indices, 1, f)) return fail("bad indices");
      for (float i : f) d.indices.push_back(first_vertex + static_cast<std::uint32_t>(i));
    } else {
      // Without indices the vertices are used in order, three per triangle.
      for (std::uint32_t i = 0; i < n; ++i) d.indices.push_back(first_vertex + i);
    }
    surface.count = static_cast<std::uint32_t>(d.indices.size()) - surface.first;
    d.surfaces.push_back(surface);
    // materials runs parallel to d.surfaces; tinygltf gives -1 for a primitive without a material.
    out.materials.push_back(prim.material);
  }
  // Checked once, after all primitives are joined, so the message concerns the whole mesh.
  if (const std::string why = validate_mesh(d); !why.empty()) return fail(why);
  return true;
}

}  // namespace

// The first mesh of that name wins. The pointer goes into meshes and is valid only while that
// vector is unchanged.
const ModelMesh* ModelAsset::mesh(std::string_view name) const {
  for (const ModelMesh& m : meshes)
    if (m.name == name) return &m;
  return nullptr;
}

namespace {

// The skeleton is built first because the skins translate node numbers through bone_of. Meshes,
// materials, images and clips follow.
bool convert(const tinygltf::Model& m, ModelAsset& out, std::string* error) {
  // Whatever the asset held is dropped before anything can fail, so after a false return it may be
  // partly filled.
  out = ModelAsset{};
  // Bones: nodes without a mesh, parents first.
  std::vector<int> parent(m.nodes.size(), -1);
  for (std::size_t i = 0; i < m.nodes.size(); ++i)
    for (int c : m.nodes[i].children) parent[static_cast<std::size_t>(c)] = static_cast<int>(i);
  std::vector<int> bone_of(m.nodes.size(), -1);
  bool added = true;
  // The file may list a child before its parent, so passes repeat until one adds nothing. With
  // node 0 a child of node 1, the first pass skips 0 and adds 1, and the second adds 0.
  while (added) {
    added = false;
    for (std::size_t i = 0; i < m.nodes.size(); ++i) {
      if (bone_of[i] >= 0 || m.nodes[i].mesh >= 0) continue;
      const int p = parent[i];
      if (p >= 0 && bone_of[static_cast<std::size_t>(p)] < 0 && m.nodes[static_cast<std::size_t>(p)].mesh < 0)
        continue;
      // A node whose parent carries a mesh finds no bone there and becomes a root.
      const int pb = p >= 0 ? bone_of[static_cast<std::size_t>(p)] : -1;
      bone_of[i] = out.skeleton->add(m.nodes[i].name, pb, node_xform(m.nodes[i]));
      // Tracks find their bones by name, so names have to be unique; a refused add stops the
      // conversion.
      if (bone_of[i] < 0) {
        if (error) *error = "bone " + m.nodes[i].name + " appears twice";
        return false;
      }
      added = true;
    }
  }
  for (const auto& s : m.skins) {
    Skin skin;
    for (int j : s.joints) skin.joints.push_back(bone_of[static_cast<std::size_t>(j)]);
    std::vector<float> f;
    // The matrices are optional in glTF; without them inverse_binds stays empty for this skin.
    if (s.inverseBindMatrices >= 0 && read_floats(m, s.inverseBindMatrices, 16, f)) {
      for (std::size_t i = 0; i + 16 <= f.size(); i += 16) {
        Mat4 mat;
        // glTF writes matrices column by column, and the 16 floats are copied as they stand, so
        // Mat4 must use the same layout.
        std::memcpy(mat.m, &f[i], sizeof(mat.m));
        skin.inverse_binds.push_back(mat);
      }
    }
    out.skins.push_back(std::move(skin));
  }
  for (const auto& node : m.nodes) {
    if (node.mesh < 0) continue;
    ModelMesh mesh;
    if (!read_mesh(m, node, mesh, error)) return false;
    out.meshes.push_back(std::move(mesh));
  }
  for (const auto& mat : m.materials) {
    ModelMaterial o;
    o.name = mat.name;
    const auto& pbr = mat.pbrMetallicRoughness;
    if (pbr.baseColorFactor.size() == 4)
      o.base_color = {static_cast<float>(pbr.baseColorFactor[0]), static_cast<float>(pbr.baseColorFactor[1]),
                      static_cast<float>(pbr.baseColorFactor[2]), static_cast<float>(pbr.baseColorFactor[3])};
    // A material names a texture, and the texture names the image. What is stored is the image's
    // index, which stays valid because the images are copied in file order below.
    if (pbr.baseColorTexture.index >= 0)
      o.image = m.textures[static_cast<std::size_t>(pbr.baseColorTexture.index)].source;
    o.roughness = static_cast<float>(pbr.roughnessFactor);
    o.metallic = static_cast<float>(pbr.metallicFactor);
    out.materials.push_back(o);
  }
  for (const auto& img : m.images) {
    out.images.push_back(img.image);
    out.image_names.push_back(img.name);
  }
  for (const auto& anim : m.animations) {
    auto clip = std::make_shared<Clip>();
    // The name is also the key in the clips map, so a later animation of the same name replaces an
    // earlier one.
    clip->name = anim.name;
    for (const auto& ch : anim.channels) {
      const auto& sampler = anim.samplers[static_cast<std::size_t>(ch.sampler)];
      Track t;
      // The track keeps the node's name rather than its number; bind_tracks looks it up in the
      // skeleton later.
      t.bone = ch.target_node >= 0 ? m.nodes[static_cast<std::size_t>(ch.target_node)].name : "";
      std::vector<float> f;
      // A channel that cannot be read is left out by itself; the rest of the clip still loads.
      if (!read_floats(m, sampler.input, 1, t.times)) continue;
      if (ch.target_path == "rotation") {
        t.path = TrackPath::ROTATION;
        if (!read_floats(m, sampler.output, 4, f)) continue;
        for (std::size_t i = 0; i + 4 <= f.size(); i += 4) t.rotations.push_back({f[i], f[i + 1], f[i + 2], f[i + 3]});
      } else if (ch.target_path == "translation" || ch.target_path == "scale") {
        t.path = ch.target_path == "scale" ? TrackPath::SCALE : TrackPath::TRANSLATION;
        if (!read_floats(m, sampler.output, 3, f)) continue;
        t.vectors = as_vec3(f);
      } else {
        continue;
      }
      // The length is the latest key of all tracks kept: tracks ending at 0.8 and 1.2 give 1.2.
      if (!t.times.empty()) clip->length = std::max(clip->length, t.times.back());
      clip->tracks.push_back(std::move(t));
    }
    // Read after the channels, so a "length" in the extras replaces the one found from the keys,
    // for instance to hold the last pose longer. Other numeric entries become metadata, and values
    // of other kinds are ignored.
    const nlohmann::json extras = to_json(anim.extras);
    if (extras.is_object()) {
      for (const auto& [k, v] : extras.items()) {
        if (k == "markers" && v.is_object()) {
          for (const auto& [name, time] : v.items())
            if (time.is_number()) clip->markers.push_back({name, time.get<float>()});
        } else if (k == "length" && v.is_number()) {
          clip->length = v.get<float>();
        } else if (v.is_number()) {
          clip->metadata[k] = v.get<double>();
        }
      }
      // The JSON object hands its entries out sorted by name, while Clip promises markers by time
      // and the player reports them in the stored order.
      std::sort(clip->markers.begin(), clip->markers.end(),
                [](const Marker& a, const Marker& b) { return a.time < b.time; });
    }
    (*out.clips)[clip->name] = clip;
  }
  // Falls back to an empty object, so whoever parses extras_json always finds an object.
  out.extras_json = to_json(m.extras).is_object() ? to_json(m.extras).dump() : "{}";
  return true;
}

}  // namespace

bool load_model_bytes(const std::vector<std::uint8_t>& bytes, ModelAsset& out, std::string* error) {
  tinygltf::TinyGLTF loader;
  // stb_image is compiled out, so tinygltf has no decoder of its own, and the callback must be set
  // before a file with pictures is loaded.
  loader.SetImageLoader(keep_encoded, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // When parsing fails, out is left untouched, since convert is what resets it.
  if (!loader.LoadBinaryFromMemory(&model, &err, &warn, bytes.data(),
                                   static_cast<unsigned int>(bytes.size()))) {
    if (error) *error = err.empty() ? "not a glTF binary" : err;
    return false;
  }
  return convert(model, out, error);
}

bool load_model(const std::string& path, ModelAsset& out, std::string* error) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(keep_encoded, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // The ending alone picks the reader: ".glb" goes to the binary one and every other path is
  // parsed as JSON text.
  const bool binary = path.size() > 4 && path.substr(path.size() - 4) == ".glb";
  const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                         : loader.LoadASCIIFromFile(&model, &err, &warn, path);
  if (!ok) {
    if (error) *error = path + ": " + (err.empty() ? "cannot be read" : err);
    return false;
  }
  if (!convert(model, out, error)) {
    // Adds the path in front of the reason convert has already written, so the caller sees which
    // file failed.
    if (error) *error = path + ": " + *error;
    return false;
  }
  return true;
}

}  // namespace engine
