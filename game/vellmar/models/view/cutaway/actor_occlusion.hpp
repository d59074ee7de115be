// Cut-away of buildings in front of people: registered building models (with their lamps) that
// really hide a person, the player or a speaker open around them while their shadows stay whole.
// Candidates come from a bucketed view-plane index; the test is exact, segments from five body
// points toward the camera against the model's triangles. Free of any one stage's types: the
// village, the town and the other stages hand in their own camera and people.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/cutaway/cutaway_circles.hpp"

namespace vellmar::view {

class ActorOcclusion {
 public:
  static constexpr float RADIUS = 0.5f;          // a person's opening, ground units
  static constexpr float PLAYER_RADIUS = 1.05f;  // the player's, and every screen box's margin
  static constexpr float SPEAKER_RADIUS = 0.74f;
  static constexpr float BUCKET_SIZE = 2.0f;  // side of a view-plane bucket, ground units
  // Torso, head, two shoulders and hips, as view-plane offsets from a person's centre.
  static constexpr std::array<engine::Vec2, 5> BODY_SAMPLES = {
      {{0.0f, 0.0f}, {0.0f, 0.125f}, {-0.068f, 0.045f}, {0.068f, 0.045f}, {0.0f, -0.115f}}};

  // The triangles of one mesh in its own frame, shared by every blocker showing that mesh.
  struct Triangles {
    std::vector<engine::Vec3> corners;  // three a triangle
    engine::Aabb bounds;
  };

  struct Blocker {
    engine::NodeId model = 0, lamp = 0;
    std::shared_ptr<const engine::Material> model_override, lamp_override;
    engine::ShadowCasting model_shadow = engine::ShadowCasting::ON,
                          lamp_shadow = engine::ShadowCasting::ON;
    engine::NodeId model_proxy = 0, lamp_proxy = 0;    // shadow-only copies, made on first cut
    engine::Mat4 inverse;                              // of the model's world transform
    float min_x = 0, min_y = 0, max_x = 0, max_y = 0;  // view-plane box, grown by PLAYER_RADIUS
    float nearest = 0.0f;                              // largest view z
    std::shared_ptr<const Triangles> triangles;
    std::shared_ptr<engine::Material> material, lamp_material, veil, lamp_veil;
    std::shared_ptr<CircleTexture> texture;
    std::vector<CutCircle> circles;
    std::optional<CutCircle> player, speaker;  // last sent (none before the first cut)
    bool cut = false;                          // wears the cut-away material
    // A model drawing only the faces toward the camera: its whole mesh (what people are tested
    // against, and drawn while cut open, where the inner faces show), and the mesh it showed.
    std::shared_ptr<engine::Mesh> whole, shown;
  };

  bool enabled = true;
  // Whether the player's opening carries the faint wash of the surfaces cut open there. A
  // blocker many layers deep (a gate's roof, cornice and brackets over one another) stacks its
  // washes until the player is hidden again; its cut-away goes without them.
  bool player_veil = true;
  // The centres of the last update: the player's first when it counted, then every person.
  std::vector<engine::Vec3> last_centers;
  // How the stage makes its packaged materials; see make_cutaway_material.
  CutawayMaterialMaker make_material;

  explicit ActorOcclusion(engine::World& world) : world_(world) {}
  ActorOcclusion(const ActorOcclusion&) = delete;
  ActorOcclusion& operator=(const ActorOcclusion&) = delete;

  // A building that may hide people, and its lamp (0: none). The model must not move afterwards.
  // `whole`: the model's full mesh when the model itself draws only its faces toward the camera.
  void register_blocker(engine::NodeId model, engine::NodeId lamp = 0,
                        std::shared_ptr<engine::Mesh> whole = nullptr);
  // Forgets it, first giving back its own look when it is cut away.
  void unregister(engine::NodeId model);
  // One frame: `actors` are the people's centre anchors, `lighting` any number whose change
  // forces a new pass, `player_center` the player's centre anchor (0: none) and `speaker` one
  // of `actors` (0: none) opened wider. Viewport of `width` x `height` pixels.
  void update(const engine::Camera& camera, float width, float height,
              const std::vector<engine::NodeId>& actors, double lighting,
              engine::NodeId player_center = 0, engine::NodeId speaker = 0);
  CutCircle project_circle(const engine::Camera& camera, engine::Vec3 centre,
                           float radius = RADIUS) const;
  // The circle of an actor's centre anchor.
  CutCircle actor_circle(const engine::Camera& camera, engine::NodeId centre) const;
  // Uploads the circle textures; later updates upload at once through this renderer.
  void use_renderer(engine::Renderer& renderer);

  const std::map<engine::NodeId, Blocker>& blockers() const { return blockers_; }
  const std::vector<engine::NodeId>& active() const { return active_; }
  // Passes run (an unchanged frame runs none) and index builds, for tests and the bench.
  int passes() const { return passes_; }
  int index_builds() const { return index_builds_; }

 private:
  using Basis = std::array<engine::Vec3, 3>;  // right, up, back
  void index_buildings(const Basis& basis);
  bool hides_body(const Blocker& b, engine::Vec3 centre, const Basis& basis, float reach) const;
  void apply_circles(Blocker& b, const std::vector<CutCircle>& circles, const CutCircle& player);
  void restore(Blocker& b);
  std::shared_ptr<const Triangles> triangles_of(const std::shared_ptr<engine::Mesh>& mesh);
  // A shadow-only copy of the node, of `mesh` when given (else the node's own).
  engine::NodeId proxy_of(engine::NodeId node, const std::shared_ptr<const engine::Material>& m,
                          std::shared_ptr<engine::Mesh> mesh = nullptr);

  engine::World& world_;
  engine::Renderer* renderer_ = nullptr;
  std::map<engine::NodeId, Blocker> blockers_;
  std::vector<engine::NodeId> active_;
  std::map<std::pair<int, int>, std::vector<engine::NodeId>> buckets_;
  std::map<const engine::Mesh*, std::weak_ptr<const Triangles>> meshes_;
  bool dirty_ = true;
  std::optional<Basis> indexed_;
  // The inputs of the last pass.
  engine::Vec3 last_position_, last_target_, last_up_;
  float last_size_ = -1.0f, last_width_ = 0.0f, last_height_ = 0.0f;
  double last_lighting_ = 0.0;
  bool last_player_ = false;
  int last_speaker_ = -1;
  int passes_ = 0, index_builds_ = 0;
  float viewport_[2] = {0.0f, 0.0f};
};

}  // namespace vellmar::view
