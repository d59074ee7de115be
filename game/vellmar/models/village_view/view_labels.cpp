// Text standing in the village view: the town sign and the field inlet's label, and the sounds
// the view plays at points of the village.
#include "engine/render/math3d.hpp"
#include "game/vellmar/models/village_view/village_view.hpp"

namespace vellmar {

void VillageView::_add_inlet_label(engine::NodeId model) {
  engine::Node3D n;
  n.kind = engine::Node3D::Kind::LABEL;
  n.name = "InletLabel";
  n.parent = model;
  n.layers = engine::LAYER_OVERLAYS;
  n.shadow = engine::ShadowCasting::OFF;
  n.label.text = translated("FIELD_INLET");
  n.label.font_size = 27.0f;
  n.label.pixel_size = 0.0027f;
  n.label.color = engine::Color::rgb8(0xFFF3CF);
  n.label.billboard = false;
  // Read from the isometric camera: turned to face it, in the model's frame.
  n.transform = engine::multiply(engine::translation({0.0f, 0.416f, 0.029f}),
                                 engine::rotation(0.7853982f, {0.0f, 1.0f, 0.0f}));
  world3d.add(std::move(n));
}

void VillageView::cue_at(std::string_view id, engine::NodeId from, engine::Vec3 at, double pitch,
                         double gain_db) {
  if (play_cue) play_cue(id, from, at, pitch, gain_db);
}

void VillageView::ambience_at(std::string_view id, engine::NodeId from, double amount,
                              engine::Vec3 at) {
  if (play_ambience) play_ambience(id, from, amount, at);
}

void VillageView::ambience_bed(std::string_view id, double amount) {
  if (play_bed) play_bed(id, amount);
}

void VillageView::ambience_call(std::string_view id, engine::Vec3 at) {
  // Anchored to the player's figure: heard while it shows, from its side of the village.
  cue_at(id, player_figure_.node ? player_figure_.node : root, at);
}

}  // namespace vellmar
