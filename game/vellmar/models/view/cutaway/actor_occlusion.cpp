// The building cut-away: the view-plane index, the exact hiding test, and cutting and restoring.
#include "game/vellmar/models/view/cutaway/actor_occlusion.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/math3d.hpp"

namespace vellmar::view {
namespace {

bool near_same(engine::Vec3 a, engine::Vec3 b) { return engine::length(a - b) < 1e-4f; }

// The segment from `from` along `along` (its whole length) meets the box.
bool segment_box(engine::Vec3 from, engine::Vec3 along, const engine::Aabb& box) {
  const float l = engine::length(along);
  // A segment without length has no direction, and the division below would fail on it.
  if (l <= 0.0f || box.empty()) return false;
  // The direction is brought to unit length so that the hit distance can be compared with the
  // segment's own length.
  const engine::Ray ray{from, along * (1.0f / l)};
  const float t = engine::ray_box(ray, box);
  return t >= 0.0f && t <= l;
}

}  // namespace

void ActorOcclusion::register_blocker(engine::NodeId model, engine::NodeId lamp,
                                      std::shared_ptr<engine::Mesh> whole) {
  // Registered again: its own look comes back first, so that is what is kept.
  unregister(model);
  const engine::Node3D* m = world_.node(model);
  // A node that is gone ends here, after any earlier registration under that id has been dropped.
  if (!m) return;
  // What is copied from here on is the sole record of the look before cutting; restore() puts it
  // back from these fields.
  Blocker b;
  b.model = model;
  b.model_override = m->material_override;
  b.model_shadow = m->shadow;
  // A lamp that no longer exists leaves b.lamp at 0, which the other methods read as no lamp.
  if (const engine::Node3D* l = lamp ? world_.node(lamp) : nullptr) {
    b.lamp = lamp;
    b.lamp_override = l->material_override;
    b.lamp_shadow = l->shadow;
  }
  // Taken once and kept: the index and the hiding test both work from this matrix, so a model that
  // moved later would be tested at its old place.
  b.inverse = engine::inverse(world_.global_transform(model));
  b.whole = std::move(whole);
  // The parameter has been moved from by now, so the mesh is read from the blocker.
  b.triangles = triangles_of(b.whole ? b.whole : m->mesh);
  blockers_[model] = std::move(b);
  dirty_ = true;
}

void ActorOcclusion::unregister(engine::NodeId model) {
  auto at = blockers_.find(model);
  if (at == blockers_.end()) return;
  // The look must come back before the entry is erased, since the entry holds it.
  restore(at->second);
  for (engine::NodeId proxy : {at->second.model_proxy, at->second.lamp_proxy})
    if (proxy) world_.remove(proxy);
  std::erase(active_, model);
  blockers_.erase(at);
  // The buckets still list this id, and update() looks ids up with at(), which throws on a missing
  // one. The flag makes the next pass rebuild the index before it reads a bucket.
  dirty_ = true;
}

std::shared_ptr<const ActorOcclusion::Triangles> ActorOcclusion::triangles_of(
    const std::shared_ptr<engine::Mesh>& mesh) {
  if (!mesh) return std::make_shared<Triangles>();
  // The cache holds weak pointers, so triangles live as long as some blocker uses them. An expired
  // entry gives null here and is built again below.
  if (auto known = meshes_[mesh.get()].lock()) return known;
  auto t = std::make_shared<Triangles>();
  const engine::MeshData& d = mesh->data();
  // A mesh without indices lists its corners directly in the positions.
  const auto corner = [&](std::size_t i) {
    return d.indices.empty() ? d.positions[i] : d.positions[d.indices[i]];
  };
  const std::size_t n = d.indices.empty() ? d.positions.size() : d.indices.size();
  t->corners.reserve(n - n % 3);
  // Corners left over after the last full triangle are dropped: with 10 the loop takes 0, 3 and 6,
  // nine corners in all. Writing the test as i + 2 < n keeps it right for n of 0 or 1, where n - 2
  // would wrap round.
  for (std::size_t i = 0; i + 2 < n; i += 3)
    for (std::size_t k = 0; k < 3; ++k) {
      t->corners.push_back(corner(i + k));
      t->bounds.add(corner(i + k));
    }
  meshes_[mesh.get()] = t;
  return t;
}

CutCircle ActorOcclusion::project_circle(const engine::Camera& camera, engine::Vec3 centre,
                                         float radius) const {
  // The pixel size is the one stored by the last pass of update(), so circles asked for before the
  // first pass are computed for a 0 by 0 viewport.
  return project_cut_circle(camera, centre, radius, viewport_[0], viewport_[1]);
}

CutCircle ActorOcclusion::actor_circle(const engine::Camera& camera, engine::NodeId centre) const {
  return project_circle(camera, engine::translation_of(world_.global_transform(centre)));
}

// Projects each building's box on the camera's axes and lists the building in the buckets its
// outline touches. The coordinates are plain dot products with world points and do not depend on
// where the camera stands, so the index outlives a pan and is rebuilt on a turn.
void ActorOcclusion::index_buildings(const Basis& basis) {
  buckets_.clear();
  for (auto& [id, b] : blockers_) {
    const engine::Node3D* m = world_.node(id);
    const engine::Mesh* shape = b.whole ? b.whole.get() : m ? m->mesh.get() : nullptr;
    engine::Aabb local = shape ? shape->bounds() : engine::Aabb{};
    if (const engine::Node3D* l = b.lamp ? world_.node(b.lamp) : nullptr; l && l->mesh) {
      const engine::Vec3 at = engine::translation_of(l->transform);
      engine::Aabb lamp = l->mesh->bounds();
      local.add(engine::Aabb{lamp.min + at, lamp.max + at});
    }
    // A blocker without any shape counts as a point at its origin, so the bounds below stay
    // finite. It can be found in a bucket but has no triangles to hide anyone with.
    if (local.empty()) local.add(engine::Vec3{});
    const engine::Mat4 to_world = engine::inverse(b.inverse);
    float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
    // The three bits of k choose the corner: k = 5, binary 101, takes the largest x, the smallest
    // y and the largest z.
    for (int k = 0; k < 8; ++k) {
      const engine::Vec3 c{k & 1 ? local.max.x : local.min.x, k & 2 ? local.max.y : local.min.y,
                           k & 4 ? local.max.z : local.min.z};
      const engine::Vec3 w = engine::transform_point(to_world, c);
      for (int a = 0; a < 3; ++a) {
        const float v = engine::dot(w, basis[std::size_t(a)]);
        lo[a] = std::min(lo[a], v);
        hi[a] = std::max(hi[a], v);
      }
    }
    // The third axis points back toward the camera, so the largest value belongs to the corner
    // nearest to it.
    b.nearest = hi[2];
    // The body samples lie at most 0.125 from a person's centre, well within this margin, so
    // looking up the centre alone still finds a building that covers just a shoulder or the head.
    b.min_x = lo[0] - PLAYER_RADIUS;
    b.min_y = lo[1] - PLAYER_RADIUS;
    b.max_x = hi[0] + PLAYER_RADIUS;
    b.max_y = hi[1] + PLAYER_RADIUS;
    // Rounding down, not toward zero, keeps buckets even across the origin: a box from -0.5 to 3.9
    // covers buckets -1 to 1. The lookup in update() must round the same way.
    for (int y = int(std::floor(b.min_y / BUCKET_SIZE));
         y <= int(std::floor(b.max_y / BUCKET_SIZE)); ++y)
      for (int x = int(std::floor(b.min_x / BUCKET_SIZE));
           x <= int(std::floor(b.max_x / BUCKET_SIZE)); ++x)
        buckets_[{x, y}].push_back(id);
  }
  indexed_ = basis;
  dirty_ = false;
  ++index_builds_;
}

// The segments are taken into the model's own frame, so the shared triangles are used as they are.
// One covered body point is enough.
bool ActorOcclusion::hides_body(const Blocker& b, engine::Vec3 centre, const Basis& basis,
                                float reach) const {
  const engine::Vec3 along = engine::transform_vector(b.inverse, basis[2] * reach);
  // Measured in the model's units, as the hit distances are: for a model scaled by 2, a reach of 6
  // becomes 3.
  const float length = engine::length(along);
  if (length <= 0.0f) return false;
  const engine::Vec3 dir = along * (1.0f / length);
  engine::Aabb lamp_box;
  // The lamp is tested by its box, not its triangles, and a lamp that is not visible hides no one.
  if (b.lamp && world_.visible_in_tree(b.lamp))
    if (const engine::Node3D* l = world_.node(b.lamp); l && l->mesh)
      lamp_box = engine::transform_aabb(
          engine::multiply(b.inverse, world_.global_transform(b.lamp)), l->mesh->bounds());
  const std::vector<engine::Vec3>& t = b.triangles->corners;
  for (const engine::Vec2 s : BODY_SAMPLES) {
    const engine::Vec3 point = centre + basis[0] * s.x + basis[1] * s.y;
    const engine::Vec3 from = engine::transform_point(b.inverse, point);
    if (!lamp_box.empty() && segment_box(from, along, lamp_box)) return true;
    // The cheap box test spares the walk over all triangles for a sample that passes the model by.
    if (!segment_box(from, along, b.triangles->bounds)) continue;
    const engine::Ray ray{from, dir};
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
      const float hit = engine::ray_triangle(ray, t[i], t[i + 1], t[i + 2], true);
      if (hit >= 0.0f && hit <= length) return true;
    }
  }
  return false;
}

void ActorOcclusion::update(const engine::Camera& camera, float width, float height,
                            const std::vector<engine::NodeId>& actors, double lighting,
                            engine::NodeId player_center, engine::NodeId speaker) {
  // 1. Off: everything is given back.
  if (!enabled) {
    for (engine::NodeId id : active_)
      if (auto at = blockers_.find(id); at != blockers_.end()) restore(at->second);
    active_.clear();
    // No real view height equals -1, so the first update after switching on again runs a pass even
    // when nothing has moved.
    last_size_ = -1.0f;
    return;
  }
  // 2. The centres, the player's first.
  std::vector<engine::Vec3> centres;
  centres.reserve(actors.size() + 1);
  // A player who is gone or hidden does not count. One who counts takes index 0, which step 5
  // relies on to tell the player from the others.
  const bool player =
      player_center && world_.alive(player_center) && world_.visible_in_tree(player_center);
  if (player) centres.push_back(engine::translation_of(world_.global_transform(player_center)));
  // Stays -1 when the speaker is not among the visible people, and then matches no index below.
  int speaker_index = -1;
  for (engine::NodeId a : actors) {
    if (!world_.alive(a) || !world_.visible_in_tree(a)) continue;
    if (a == speaker) speaker_index = int(centres.size());
    centres.push_back(engine::translation_of(world_.global_transform(a)));
  }
  // 3. Nothing changed: nothing to do.
  const bool same_centres =
      centres.size() == last_centers.size() &&
      std::equal(centres.begin(), centres.end(), last_centers.begin(), near_same);
  if (!dirty_ && near_same(camera.position, last_position_) &&
      near_same(camera.target, last_target_) && near_same(camera.up, last_up_) &&
      camera.ortho_height == last_size_ && width == last_width_ && height == last_height_ &&
      lighting == last_lighting_ && same_centres && player == last_player_ &&
      speaker_index == last_speaker_)
    return;
  last_position_ = camera.position;
  last_target_ = camera.target;
  last_up_ = camera.up;
  last_size_ = camera.ortho_height;
  last_width_ = width;
  last_height_ = height;
  last_lighting_ = lighting;
  last_centers = centres;
  last_player_ = player;
  last_speaker_ = speaker_index;
  viewport_[0] = width;
  viewport_[1] = height;
  ++passes_;
  // 4. The index follows the camera's turn, not its moves.
  const Basis basis{engine::camera_right(camera), engine::camera_up(camera),
                    -engine::camera_forward(camera)};
  // Registering or forgetting a blocker also forces a rebuild, even under a still camera.
  if (dirty_ || !indexed_ || !near_same((*indexed_)[0], basis[0]) ||
      !near_same((*indexed_)[1], basis[1]) || !near_same((*indexed_)[2], basis[2]))
    index_buildings(basis);
  // 5. Which blockers hide whom.
  struct Hit {
    std::vector<CutCircle> circles;
    CutCircle player, speaker;
  };
  std::map<engine::NodeId, Hit> hits;
  // The player's radius in pixels: with a viewport 1080 high showing 12 units, 1.05 * 1080 / 12 =
  // 94.5. People whose centre is further than this outside the screen are passed over.
  const float margin = PLAYER_RADIUS * height / std::max(camera.ortho_height, 1e-6f);
  const float camera_depth = engine::dot(camera.position, basis[2]);
  for (std::size_t i = 0; i < centres.size(); ++i) {
    const bool is_player = player && i == 0;
    const bool is_speaker = int(i) == speaker_index;
    const float r = is_player ? PLAYER_RADIUS : is_speaker ? SPEAKER_RADIUS : RADIUS;
    const CutCircle c = project_circle(camera, centres[i], r);
    if (c.depth <= camera.near_plane) continue;
    if (c.x < -margin || c.y < -margin || c.x > width + margin || c.y > height + margin) continue;
    const float vx = engine::dot(centres[i], basis[0]), vy = engine::dot(centres[i], basis[1]);
    const float depth = engine::dot(centres[i], basis[2]);
    auto bucket =
        buckets_.find({int(std::floor(vx / BUCKET_SIZE)), int(std::floor(vy / BUCKET_SIZE))});
    if (bucket == buckets_.end()) continue;
    for (engine::NodeId id : bucket->second) {
      const Blocker& b = blockers_.at(id);
      // A person level with or in front of the building's nearest corner cannot be hidden by it.
      if (depth >= b.nearest) continue;
      // Buckets are 2 units wide and coarser than the boxes, so the box itself is checked before
      // the costly test.
      if (vx < b.min_x || vx > b.max_x || vy < b.min_y || vy > b.max_y) continue;
      // The segment ends at the near plane or just past the building, whichever comes first. With
      // the camera at 50, a near plane of 0.1, nearest 8 and the person at 3, it is 8.001 - 3 =
      // 5.001. The extra 0.001 keeps a face lying exactly at the nearest depth within reach.
      const float reach = std::min(camera_depth - camera.near_plane, b.nearest + 0.001f) - depth;
      if (reach <= 0.0f || !hides_body(b, centres[i], basis, reach)) continue;
      Hit& h = hits[id];
      h.circles.push_back(c);
      if (is_player) h.player = c;
      if (is_speaker) h.speaker = c;
    }
  }
  // 6. Blockers that hide no one now look as they did.
  for (engine::NodeId id : active_)
    if (!hits.contains(id))
      if (auto at = blockers_.find(id); at != blockers_.end()) restore(at->second);
  // 7. The others open.
  active_.clear();
  for (auto& [id, h] : hits) {
    Blocker& b = blockers_.at(id);
    // This must precede the speaker's circle, because the first cut makes the materials that the
    // circle is set on.
    apply_circles(b, h.circles, h.player);
    if (!b.speaker || !(*b.speaker == h.speaker)) {
      b.speaker = h.speaker;
      for (const auto& m : {b.material, b.lamp_material})
        if (m) m->set("speaker_circle", h.speaker.param());
    }
    active_.push_back(id);
  }
}

engine::NodeId ActorOcclusion::proxy_of(engine::NodeId node,
                                        const std::shared_ptr<const engine::Material>& material,
                                        std::shared_ptr<engine::Mesh> mesh) {
  const engine::Node3D* n = world_.node(node);
  engine::Node3D proxy;
  proxy.kind = engine::Node3D::Kind::MESH;
  proxy.name = n->name + "ShadowProxy";
  proxy.parent = node;
  proxy.mesh = mesh ? mesh : n->mesh;
  proxy.material_override = material;
  proxy.layers = n->layers;
  proxy.shadow = engine::ShadowCasting::SHADOWS_ONLY;
  // Hidden until the node's own shadow is switched off in apply_circles(); showing both would cast
  // the shadow twice.
  proxy.visible = false;
  return world_.add(std::move(proxy));
}

void ActorOcclusion::apply_circles(Blocker& b, const std::vector<CutCircle>& circles,
                                   const CutCircle& player) {
  // 1. The first cut makes the materials and the shadow-only copies.
  engine::Node3D* lamp = b.lamp ? world_.node(b.lamp) : nullptr;
  // Materials, texture and proxies are made once and kept through restore(), so a building cut
  // again reuses them.
  if (!b.material) {
    b.material = make_cutaway_material(make_material, "architecture_cutaway");
    // With a building open its inner faces come into view, so neither side may be culled.
    b.material->cull = engine::CullMode::NONE;
    b.texture = std::make_shared<CircleTexture>();
    b.texture->use_on(b.material);
    // A model that casts no shadow gets no copy, or cutting it would add a shadow it did not have.
    if (b.model_shadow != engine::ShadowCasting::OFF)
      b.model_proxy = proxy_of(b.model, b.model_override, b.whole);
    if (lamp) {
      if (b.lamp_shadow != engine::ShadowCasting::OFF)
        b.lamp_proxy = proxy_of(b.lamp, b.lamp_override);
      b.lamp_material = make_cutaway_material(make_material, "lamp_cutaway");
      const engine::Color glow = b.lamp_override ? b.lamp_override->albedo : engine::WHITE;
      // Must be set before the veils are made below, since the lamp's veil copies this value from
      // here.
      b.lamp_material->set("lamp_color", engine::ShaderParam::vec4(glow));
      b.texture->use_on(b.lamp_material);
    }
  }
  for (const auto& m : {b.material, b.lamp_material})
    if (m) m->set("viewport_size", engine::ShaderParam::vec2({viewport_[0], viewport_[1]}));
  // 2. The player's opening, and the veil over it while it has a radius.
  if (!b.player || !(*b.player == player)) {
    // The stored circle is empty before the first cut, so the first one is sent even when the
    // player is not hidden here. player_veil is read in this branch alone: a change to it shows
    // once the player's circle changes.
    b.player = player;
    const auto chain = [&](const std::shared_ptr<engine::Material>& m,
                           std::shared_ptr<engine::Material>& veil, bool lamp_veil) {
      if (!m) return;
      m->set("player_circle", player.param());
      if (player.radius <= 0.0f || !player_veil) {
        // Only the link is dropped; the veil is kept for the next time the player is covered.
        m->next_pass.reset();
        return;
      }
      if (!veil) {
        veil = make_cutaway_material(make_material, "player_cutaway_veil");
        veil->blend = engine::BlendMode::ALPHA;
        veil->depth_write = false;
        veil->cull = engine::CullMode::NONE;
        if (lamp_veil) veil->params["lamp_color"] = m->params["lamp_color"];
      }
      veil->set("player_circle", player.param());
      veil->set("viewport_size", engine::ShaderParam::vec2({viewport_[0], viewport_[1]}));
      m->next_pass = veil;
    };
    chain(b.material, b.veil, false);
    chain(b.lamp_material, b.lamp_veil, true);
  }
  // 3. The circle list.
  if (circles != b.circles) {
    b.circles = circles;
    const int count = int(circles.size());
    // Sizes go by powers of two, so 5 to 8 circles all use a size of 8.
    b.texture->write(circles, std::min(256, next_power_of_two(count)));
    // Without a renderer the circles wait in the texture until use_renderer() uploads them.
    if (renderer_) b.texture->upload(*renderer_);
    const engine::ShaderParam bounds = engine::ShaderParam::vec4(circle_bounds(circles));
    for (const auto& m : {b.material, b.lamp_material}) {
      if (!m) continue;
      m->set("actor_count", engine::ShaderParam::real(float(count)));
      m->set("actor_bounds", bounds);
    }
  }
  // 4. Put on the cut-away look; the proxies cast the shadows meanwhile.
  if (!b.cut) {
    // The swap may happen once per cut: a second exchange would store the whole mesh as the one
    // shown before, and the model's own mesh would be lost.
    b.cut = true;
    if (engine::Node3D* m = world_.node(b.model)) {
      m->material_override = b.material;
      m->shadow = engine::ShadowCasting::OFF;
      if (b.whole) b.shown = std::exchange(m->mesh, b.whole);
    }
    if (engine::Node3D* p = world_.node(b.model_proxy)) p->visible = true;
    if (lamp) {
      lamp->material_override = b.lamp_material;
      lamp->shadow = engine::ShadowCasting::OFF;
    }
    if (engine::Node3D* p = world_.node(b.lamp_proxy)) p->visible = true;
  }
}

void ActorOcclusion::restore(Blocker& b) {
  // Makes repeated calls harmless, and keeps a blocker that was never cut from being touched.
  if (!b.cut) return;
  b.cut = false;
  if (engine::Node3D* m = world_.node(b.model)) {
    m->material_override = b.model_override;
    m->shadow = b.model_shadow;
    // Moving the mesh out leaves `shown` empty, ready for the next cut.
    if (b.whole && b.shown) m->mesh = std::move(b.shown);
  }
  if (engine::Node3D* l = b.lamp ? world_.node(b.lamp) : nullptr) {
    l->material_override = b.lamp_override;
    l->shadow = b.lamp_shadow;
  }
  // The nodes cast their own shadows again, so the copies must stop.
  for (engine::NodeId proxy : {b.model_proxy, b.lamp_proxy})
    if (engine::Node3D* p = proxy ? world_.node(proxy) : nullptr) p->visible = false;
}

void ActorOcclusion::use_renderer(engine::Renderer& renderer) {
  // The renderer is borrowed, so it must outlive the updates that upload through it. Textures
  // written before this call are uploaded now, as later passes upload a list only when it changes.
  renderer_ = &renderer;
  for (auto& [id, b] : blockers_)
    if (b.texture) b.texture->upload(renderer);
}

}  // namespace vellmar::view
