// WAV through the engine's writer, Ogg Vorbis through libvorbisenc.
#include "encode.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/files.hpp"

namespace synth {

namespace {
std::vector<std::int16_t> pcm16(const Buf& b) {
  std::vector<std::int16_t> out(b.size());
  for (std::size_t i = 0; i < b.size(); ++i)
    out[i] = std::int16_t(std::lround(std::clamp(b[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}
void make_parent(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
}
}  // namespace

bool write_wav_file(const std::string& path, const Buf& samples, bool loop) {
  make_parent(path);
  return engine::write_wav(path, pcm16(samples), RATE, 1, loop) == engine::Error::OK;
}

bool write_ogg_file(const std::string& path, const Buf& samples, float quality) {
  make_parent(path);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, RATE, quality) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "village sound_synth");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 20240601);  // a fixed serial keeps the bytes repeatable
  std::string bytes;
  auto put_page = [&](ogg_page& og) {
    bytes.append(reinterpret_cast<char*>(og.header), std::size_t(og.header_len));
    bytes.append(reinterpret_cast<char*>(og.body), std::size_t(og.body_len));
  };
  ogg_packet header, comments, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) put_page(og);

  const std::size_t chunk = 4096;
  for (std::size_t at = 0;; at += chunk) {
    std::size_t n = at < samples.size() ? std::min(chunk, samples.size() - at) : 0;
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&vd, int(n));
      for (std::size_t i = 0; i < n; ++i) buffer[0][i] = std::clamp(samples[at + i], -1.0f, 1.0f);
      vorbis_analysis_wrote(&vd, int(n));
    }
    bool eos = false;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put_page(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    if (n == 0 || eos) break;
  }
  while (ogg_stream_flush(&os, &og)) put_page(og);
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return engine::write_file_atomic(path, bytes) == engine::Error::OK;
}

}  // namespace synth
