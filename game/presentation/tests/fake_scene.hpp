// A scene of a few objects for sound tests: kinds, parents, visibility, views, cameras and a clock.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/audio/audio_server.hpp"
#include "engine/audio/testing/fake_backend.hpp"
#include "engine/core/files.hpp"
#include "engine/core/json.hpp"
#include "engine/core/resources.hpp"
#include "game/presentation/sound_scene.hpp"

namespace soundtest {

using game::NodeKind;
using game::ObjectId;

// Plays the part of the game's scene for the SoundScene interface, with temporary files and a fake
// audio server beside it. Tests build objects with add(), change them through operator[] and move
// the clock by hand; the code under test reads the result through the overrides. Visibility is
// worked out from the parents, while the other answers are stored values. A query for an unknown
// id gives a neutral answer and creates nothing, but operator[] and level_camera() do create the
// object.
class FakeScene : public game::SoundScene {
 public:
  struct Object {
    NodeKind kind = NodeKind::PLAIN;
    ObjectId parent = game::NO_OBJECT;
    // A plain flag, not linked to the parent: clearing it on an object leaves its children
    // unchanged.
    bool in_tree = true;
    bool queued = false;
    bool visible = true;
    // Already in world space: world_position() returns it as it is and does not add the parent's
    // position.
    glm::vec3 position{0.0f};
    // views
    bool offscreen = false;
    bool rendering = true;
    ObjectId holder = game::NO_OBJECT;
    std::optional<game::CameraInfo> camera;
  };

  FakeScene() { objects[ROOT].kind = NodeKind::VIEW; }

  ObjectId add(NodeKind kind, ObjectId parent = ROOT, glm::vec3 position = glm::vec3(0.0f)) {
    // Ids only go up, so a freed id is not handed out again, and code still holding it finds
    // nothing.
    ObjectId id = next++;
    objects[id].kind = kind;
    objects[id].parent = parent;
    objects[id].position = position;
    return id;
  }
  // A camera at `origin` looking straight down the -z axis (level), for simple distances.
  void level_camera(ObjectId view, glm::vec3 origin) {
    game::CameraInfo c;
    c.pose.origin = origin;
    objects[view].camera = c;
  }
  Object& operator[](ObjectId id) { return objects[id]; }
  // Children stay behind with a parent id that no longer resolves, which makes visible_in_tree()
  // false for them.
  void free(ObjectId id) { objects.erase(id); }

  double now_ms() const override { return now; }
  bool game_paused() const override { return paused; }
  bool exists(ObjectId id) const override { return objects.count(id) != 0; }
  bool in_tree(ObjectId id) const override {
    const Object* o = get(id);
    return o && o->in_tree;
  }
  bool queued_for_deletion(ObjectId id) const override {
    const Object* o = get(id);
    return o && o->queued;
  }
  NodeKind kind(ObjectId id) const override {
    const Object* o = get(id);
    return o ? o->kind : NodeKind::PLAIN;
  }
  ObjectId parent(ObjectId id) const override {
    const Object* o = get(id);
    return o ? o->parent : game::NO_OBJECT;
  }
  // Climbs from the object to the nearest view, that view included; one hidden or missing link
  // gives false. A hidden book thus hides the page under it, but whatever lies above the view is
  // not looked at. NO_OBJECT skips the loop and counts as visible.
  bool visible_in_tree(ObjectId id) const override {
    for (ObjectId at = id; at != game::NO_OBJECT; at = parent(at)) {
      const Object* o = get(at);
      if (!o || !o->visible) return false;
      if (o->kind == NodeKind::VIEW) break;
    }
    return true;
  }
  glm::vec3 world_position(ObjectId id) const override {
    const Object* o = get(id);
    return o ? o->position : glm::vec3(0.0f);
  }
  ObjectId root_view() const override { return ROOT; }
  bool offscreen(ObjectId view) const override {
    const Object* o = get(view);
    return o && o->offscreen;
  }
  bool rendering_enabled(ObjectId view) const override {
    const Object* o = get(view);
    return o && o->rendering;
  }
  ObjectId view_holder(ObjectId view) const override {
    const Object* o = get(view);
    return o ? o->holder : game::NO_OBJECT;
  }
  std::optional<game::CameraInfo> camera(ObjectId view) const override {
    const Object* o = get(view);
    return o ? o->camera : std::nullopt;
  }

  static constexpr ObjectId ROOT = 1;
  std::map<ObjectId, Object> objects;
  ObjectId next = 2;
  double now = 1000.0;
  bool paused = false;

 private:
  // Uses find() because operator[] would insert the id, and exists() would then be true for it.
  const Object* get(ObjectId id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
  }
};

// A temporary content root holding a cue table and its clips, removed afterwards.
struct ContentDir {
  std::string path;
  std::vector<std::string> saved_roots;
  ContentDir() {
    saved_roots = engine::resource_roots();
    auto base = std::filesystem::temp_directory_path() / "village-tests";
    // Process id and time keep test runs that overlap from sharing a folder.
    path = (base / ("sound-" + std::to_string(engine::process_id()) + "-" +
                    std::to_string(engine::micros_since_start())))
               .string();
    std::filesystem::create_directories(path);
    // From here on resources are looked up in this folder, so packaged content cannot cover for a
    // file that a test left out.
    engine::set_resource_roots({path});
  }
  ~ContentDir() {
    engine::set_resource_roots(saved_roots);
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  void write(const std::string& rel, std::string_view bytes) {
    std::filesystem::create_directories(std::filesystem::path(path + "/" + rel).parent_path());
    engine::write_file_atomic(path + "/" + rel, bytes);
  }
  // A clip of `seconds` of a quiet tone at 22050 Hz.
  void clip(const std::string& rel, double seconds = 1.0) {
    // The length is cut to whole samples: 2.0 seconds gives 44100 of them.
    std::vector<std::int16_t> s(std::size_t(seconds * 22050), 1000);
    write(rel, engine::encode_wav(s.data(), s.size(), 22050, 1));
  }
};

// An audio server over a fake back end.
struct FakeAudio {
  engine::testing::FakeBackend* backend = nullptr;
  std::unique_ptr<engine::AudioServer> server;
  explicit FakeAudio(bool output = true) {
    auto b = std::make_unique<engine::testing::FakeBackend>();
    b->output = output;
    // Taken before the move, since the server owns the back end from then on; the pointer is for
    // the tests to use while the server lives.
    backend = b.get();
    server = std::make_unique<engine::AudioServer>(std::move(b));
  }
};

}  // namespace soundtest
