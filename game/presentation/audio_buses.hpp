// The settings' view of the audio buses, over the audio server.
#pragma once

#include "framework/settings/menu_settings.hpp"

namespace engine {
class AudioServer;
}

namespace game {

class ServerAudioBuses final : public framework::AudioBuses {
 public:
  explicit ServerAudioBuses(engine::AudioServer& server) : server_(server) {}
  bool has_bus(std::string_view name) const override;
  void set_bus_volume_db(std::string_view name, double db) override;
  void set_bus_mute(std::string_view name, bool muted) override;

 private:
  engine::AudioServer& server_;
};

}  // namespace game
