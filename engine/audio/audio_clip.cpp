// WAV and Ogg Vorbis clip decoding, and WAV writing.
#include "engine/audio/audio_clip.hpp"

#include <cstring>

#include "engine/core/files.hpp"
#include "engine/core/resources.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {
// Turns WAV and Ogg Vorbis bytes into 16-bit clips, and writes samples back out as WAV. load_clip
// reads a resource, picks a decoder by suffix, then names the clip and settles its loop flag.
// decode_wav walks the file's chunks with the little-endian readers, and encode_wav builds the
// same layout with the matching writers. Both decoders fill the clip only after their input has
// passed the checks, so a failed decode leaves it untouched.
std::uint32_t u32(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  // Unsigned bytes keep values from 0x80 up from sign-extending; the top byte is widened first so
  // that its shift cannot reach the sign bit of an int.
  return b[0] | (b[1] << 8) | (b[2] << 16) | (std::uint32_t(b[3]) << 24);
}
std::uint16_t u16(const char* p) {
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  return std::uint16_t(b[0] | (b[1] << 8));
}
// Low byte first: 0x01020304 is stored as 04 03 02 01, which u32 reads back.
void put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, std::uint16_t v) {
  s.push_back(char(v & 0xff));
  s.push_back(char(v >> 8));
}
bool ends_with(std::string_view s, std::string_view tail) {
  // The length test comes first because the subtraction would wrap for a string shorter than the
  // tail.
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}
}  // namespace

ClipRef make_clip(std::string name, std::vector<std::int16_t> samples, int rate, bool loop) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->rate = rate;
  clip->channels = 1;
  clip->samples = std::move(samples);
  clip->loop = loop;
  return clip;
}

std::string clip_id_of(std::string_view path) {
  // The folder is cut first so that a dot in its name is not taken for the extension: "v1.2/step"
  // gives "step". Only the last dot cuts, so "a.b.wav" gives "a.b".
  auto slash = path.find_last_of('/');
  if (slash != std::string_view::npos) path = path.substr(slash + 1);
  auto dot = path.find_last_of('.');
  if (dot != std::string_view::npos) path = path.substr(0, dot);
  return std::string(path);
}

Error decode_wav(std::string_view bytes, AudioClip& out) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return Error::ERR_FILE_UNRECOGNIZED;
  std::size_t at = 12;
  bool have_format = false;
  int channels = 0, rate = 0, bits = 0;
  bool loops = false;
  std::string_view data;
  // Chunks may come in any order, and those with other tags are skipped by their size. A tail too
  // short for an 8-byte chunk header ends the walk.
  while (at + 8 <= bytes.size()) {
    std::string_view tag = bytes.substr(at, 4);
    std::uint32_t size = u32(bytes.data() + at + 4);
    std::size_t body = at + 8;
    if (tag == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) return Error::ERR_FILE_CORRUPT;
      if (u16(bytes.data() + body) != 1) return Error::ERR_FILE_UNRECOGNIZED;  // PCM only
      channels = u16(bytes.data() + body + 2);
      rate = int(u32(bytes.data() + body + 4));
      bits = u16(bytes.data() + body + 14);
      have_format = true;
    } else if (tag == "data") {
      if (body + size > bytes.size()) return Error::ERR_FILE_CORRUPT;
      data = bytes.substr(body, size);
    } else if (tag == "smpl" && size >= 36 && body + 36 <= bytes.size()) {
      loops = u32(bytes.data() + body + 28) > 0;  // a sampler loop: the clip loops whole
    }
    // Chunks are padded to an even length and the pad byte is not counted in the size: a 5-byte
    // body moves on by 6.
    at = body + size + (size & 1);
  }
  // A null pointer means that no data chunk was met; an empty one still points into the bytes and
  // gives a clip without samples.
  if (!have_format || data.data() == nullptr) return Error::ERR_FILE_CORRUPT;
  if (bits != 16 || channels < 1 || channels > 2 || rate <= 0) return Error::ERR_FILE_UNRECOGNIZED;
  out.rate = rate;
  out.channels = channels;
  out.loop = loops;
  // An odd last byte is dropped: 7 bytes give 3 samples.
  out.samples.resize(data.size() / 2);
  std::memcpy(out.samples.data(), data.data(), out.samples.size() * 2);
  return Error::OK;
}

Error decode_ogg(std::string_view bytes, AudioClip& out) {
  int channels = 0, rate = 0;
  short* data = nullptr;
  int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                        int(bytes.size()), &channels, &rate, &data);
  if (frames < 0 || !data) return Error::ERR_FILE_UNRECOGNIZED;
  out.rate = rate;
  out.channels = channels;
  // The frame count is per channel, so 100 stereo frames are 200 values. stb_vorbis allocated the
  // buffer with malloc, so it is freed here once copied.
  out.samples.assign(data, data + std::size_t(frames) * channels);
  std::free(data);
  return Error::OK;
}

ClipRef load_clip(std::string_view resource_path, bool loop, Error* error) {
  auto fail = [&](Error e) -> ClipRef {
    if (error) *error = e;
    return nullptr;
  };
  std::string bytes;
  Error e = read_resource(resource_path, bytes);
  if (e != Error::OK) return fail(e);
  auto clip = std::make_shared<AudioClip>();
  if (ends_with(resource_path, ".wav"))
    e = decode_wav(bytes, *clip);
  else if (ends_with(resource_path, ".ogg"))
    e = decode_ogg(bytes, *clip);
  else
    e = Error::ERR_FILE_UNRECOGNIZED;
  if (e != Error::OK) return fail(e);
  clip->name = clip_id_of(resource_path);
  // Either side can switch looping on; passing false does not clear a loop that the file itself
  // asks for.
  clip->loop = clip->loop || loop;
  if (error) *error = Error::OK;
  return clip;
}

// `count` is the samples over all channels, not frames. With `loop` set, rate and channels are
// divisors and must not be 0.
std::string encode_wav(const std::int16_t* samples, std::size_t count, int rate, int channels,
                       bool loop) {
  std::string s;
  std::uint32_t data_size = std::uint32_t(count * 2);
  std::uint32_t smpl_size = loop ? 60 : 0;
  s.reserve(44 + data_size + smpl_size + 8);
  s += "RIFF";
  // The size covers all that follows this field: 4 samples give 36 + 8 = 44 in a 52-byte file, and
  // a loop adds 68 for the sampler chunk with its header.
  put32(s, 36 + data_size + (loop ? smpl_size + 8 : 0));
  s += "WAVEfmt ";
  put32(s, 16);
  put16(s, 1);
  put16(s, std::uint16_t(channels));
  put32(s, std::uint32_t(rate));
  put32(s, std::uint32_t(rate * channels * 2));
  put16(s, std::uint16_t(channels * 2));
  put16(s, 16);
  s += "data";
  put32(s, data_size);
  s.append(reinterpret_cast<const char*>(samples), data_size);
  if (loop) {  // one forward loop over the whole clip
    s += "smpl";
    put32(s, smpl_size);
    const std::uint32_t frames = std::uint32_t(count / std::size_t(channels));
    // Fifteen 32-bit fields make up the 60 bytes of smpl_size. The 1 at index 7 is the loop count,
    // at byte 28 where decode_wav looks for it. The loop's end is inclusive, so 100 frames end at
    // 99.
    const std::uint32_t fields[15] = {0,
                                      0,
                                      std::uint32_t(1000000000u / std::uint32_t(rate)),
                                      60,
                                      0,
                                      0,
                                      0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      0,
                                      frames ? frames - 1 : 0,
                                      0,
                                      0};
    for (std::uint32_t f : fields) put32(s, f);
  }
  return s;
}

Error write_wav(const std::string& path, const std::vector<std::int16_t>& samples, int rate,
                int channels, bool loop) {
  return write_file_atomic(path, encode_wav(samples.data(), samples.size(), rate, channels, loop));
}

}  // namespace engine
