// sound_synth: writes the game's clips and music into a content folder.
//   sound_synth OUT clips          every clip (WAV, or Ogg for ".ogg" paths)
//   sound_synth OUT music TRACK    one music track as Ogg Vorbis
#include <cstdio>
#include <cstring>
#include <string>

#include "encode.hpp"
#include "foley.hpp"
#include "music.hpp"

namespace {
// Turns a request into files: for clips it runs each recipe, levels the result and writes it, and
// for music it composes and writes one track. Each clip gets its own noise source seeded from its
// path alone, so reordering or adding recipes leaves the others' noise as it was. The exit code is
// 2 for a bad request and 1 for a failed write.
std::uint64_t seed_of(const std::string& path) { return engine::stable_hash(path) + 1; }
bool ends_with(const std::string& s, const char* tail) {
  std::size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: sound_synth OUT clips | sound_synth OUT music TRACK\n");
    return 2;
  }
  std::string out = argv[1], what = argv[2];
  if (what == "clips") {
    for (const auto& r : synth::clip_recipes()) {
      synth::Noise noise(seed_of(r.path));
      synth::Buf b = r.make(noise);
      // Comes before writing because peaks above 1 would be clipped.
      synth::normalize(b, 0.89);
      // Loops skip the edge fades, which would leave a dip at each repeat.
      if (!r.loop) synth::edges(b, 0.001, 0.02);
      std::string path = out + "/" + r.path;
      bool ok = ends_with(r.path, ".ogg") ? synth::write_ogg_file(path, b, 0.4f)
                                          : synth::write_wav_file(path, b, r.loop);
      // Stops at the first failure; clips already written stay.
      if (!ok) {
        std::fprintf(stderr, "sound_synth: cannot write %s\n", path.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (what == "music" && argc >= 4) {
    synth::Buf b = synth::compose_track(argv[3]);
    if (b.empty()) {
      std::fprintf(stderr, "sound_synth: no track %s\n", argv[3]);
      return 2;
    }
    std::string path = out + "/assets/vellmar/music/" + argv[3] + ".ogg";
    if (!synth::write_ogg_file(path, b, 0.1f)) {
      std::fprintf(stderr, "sound_synth: cannot write %s\n", path.c_str());
      return 1;
    }
    return 0;
  }
  std::fprintf(stderr, "sound_synth: unknown request %s\n", what.c_str());
  return 2;
}
