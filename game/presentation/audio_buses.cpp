// Bus names from the settings to the audio server's buses; unknown names are ignored.
#include "game/presentation/audio_buses.hpp"

#include "engine/audio/audio_server.hpp"

namespace game {

bool ServerAudioBuses::has_bus(std::string_view name) const {
  return engine::bus_from_name(name).has_value();
}

void ServerAudioBuses::set_bus_volume_db(std::string_view name, double db) {
  if (auto bus = engine::bus_from_name(name)) server_.set_bus_volume_db(*bus, db);
}

void ServerAudioBuses::set_bus_mute(std::string_view name, bool muted) {
  if (auto bus = engine::bus_from_name(name)) server_.set_bus_mute(*bus, muted);
}

}  // namespace game
