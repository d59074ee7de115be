// Contact sheets of the kit's models: one family on a 1280 x 720 picture under the daylight
// studio's two shadowed lights, seen from the village view's direction or from behind, with
// the pixel checks that tell each model is drawn whole and in its own colours.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/image.hpp"
#include "engine/render/world.hpp"
#include "game/vellmar/models/view/model_view.hpp"

namespace vellmar::view {

// One model of a sheet: what to make and its caption.
struct SheetEntry {
  std::string caption;
  std::string kind;  // a model kind, "embankment" / "pilings", "dish:<item>" or "live:<machine>"
  int level = 1;
  int variant = 0;
};

struct SheetFamily {
  std::string name;  // the --sheet= name
  std::string title;
  int columns = 3;
  float pitch = 3.0f;  // ground units between neighbouring models
  std::vector<SheetEntry> entries;
  bool shadows = true;  // check that the models cast shadows beside them
};

// The families the sheets show.
const std::vector<SheetFamily>& sheet_families();
const SheetFamily* sheet_family(const std::string& name);

class ModelSheet {
 public:
  // `behind`: seen from the opposite corner, so backs and left sides show.
  ModelSheet(const SheetFamily& family, bool behind, ModelMaterials& materials);
  const engine::World& world() const { return world_; }
  const engine::Camera& camera() const { return camera_; }
  // Captions and the title, drawn over the picture.
  const engine::DrawList& captions() const { return captions_; }
  // One line per failed check of a 1280 x 720 picture of the sheet.
  std::vector<std::string> check(const engine::Image& picture) const;

 private:
  struct Placed {
    std::string caption;
    engine::Aabb bounds;  // in the world
    std::vector<engine::Color> colours;  // the model's largest colours by area, largest first
  };
  engine::World world_;
  engine::Camera camera_;
  engine::DrawList captions_;
  std::vector<Placed> placed_;
  bool check_shadows_ = true;
  engine::Vec2 open_ground_;  // a screen point of sunlit ground away from every model
};

}  // namespace vellmar::view
