// The avatar's body in a view that is never drawn: the packaged work clips' lengths and impact
// markers kept in time, so swings, building strokes and their contacts run headless as they do
// on screen, with nothing posed or shown.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/clip.hpp"
#include "game/vellmar/avatar/pioneer.hpp"

namespace vellmar {

class ClipTimingBody final : public AvatarBody {
 public:
  explicit ClipTimingBody(std::shared_ptr<const engine::ClipLibrary> work);
  // A body over the packaged work clips.
  static std::unique_ptr<ClipTimingBody> make();

  bool has_clip(const std::string& clip) const override { return find(clip) != nullptr; }
  double clip_length(const std::string& clip) const override;
  double marker_time(const std::string& clip, const std::string& marker) const override;
  void play(const std::string& clip, double, double rate) override;
  void set_rate(double rate) override { rate_ = rate; }
  std::string current_clip() const override { return clip_; }
  double clip_position() const override { return position_; }
  void advance(double seconds) override { position_ += seconds * rate_; }
  void seek(double seconds) override { position_ = seconds; }
  void stop() override { clip_.clear(); }
  // Field work's arm actions need a posed arm: none headless.
  double arm_play(const std::string&, double, double, double) override { return 0.0; }
  bool arm_advance(double) override { return false; }
  void arm_cancel() override {}
  void show_tool(const std::string&) override {}
  void pose_tool() override {}
  void show_carried(const std::string&) override {}
  void place(double, double, double, double) override {}
  void apply_look(const engine::Value&, const std::string&) override {}
  void show_worn(const std::string&) override {}
  void footfalls() override {}
  double cadence(bool) const override { return 1.0; }

 private:
  // The work clip named "work/<name>", else null.
  const engine::Clip* find(const std::string& clip) const;
  std::shared_ptr<const engine::ClipLibrary> work_;
  std::string clip_;
  double position_ = 0.0, rate_ = 1.0;
};

}  // namespace vellmar
