// stb_vorbis decoding of music, and the background load of a track on the worker pool.
#include "engine/audio/music_stream.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

#include "engine/core/resources.hpp"
#include "engine/core/thread_pool.hpp"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

// Wraps stb_vorbis for piecewise decoding of music, and opens tracks on the worker pool.
// StreamLoad::request hands the pool a job that reads the file and opens a MusicStream; the result
// travels back through a mutex-guarded Shared, which status() polls and take() empties. The stream
// then belongs to the caller, who pulls frames with read() or turns it into a clip with
// decode_whole_stream.
struct MusicStream::Decoder {
  stb_vorbis* v = nullptr;
};

MusicStream::~MusicStream() {
  if (decoder_) {
    // The decoder reads from bytes_, which is destroyed only after this body, so it is closed
    // while its memory is still valid.
    if (decoder_->v) stb_vorbis_close(decoder_->v);
    delete decoder_;
  }
}

std::unique_ptr<MusicStream> MusicStream::open(std::string bytes, std::string name) {
  std::unique_ptr<MusicStream> s(new MusicStream());
  // Moved in before opening because stb_vorbis reads this memory in place and does not copy it;
  // bytes_ must stay unchanged while the decoder lives.
  s->bytes_ = std::move(bytes);
  s->name_ = std::move(name);
  int err = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(s->bytes_.data()),
                                         int(s->bytes_.size()), &err, nullptr);
  if (!v) return nullptr;
  // Stored before the checks below, so that a return on a bad rate or channel count still closes
  // the decoder through the destructor.
  s->decoder_ = new Decoder{v};
  stb_vorbis_info info = stb_vorbis_get_info(v);
  s->rate_ = int(info.sample_rate);
  s->channels_ = info.channels;
  s->length_frames_ = stb_vorbis_stream_length_in_samples(v);
  if (s->rate_ <= 0 || s->channels_ <= 0) return nullptr;
  return s;
}

int MusicStream::read(std::int16_t* out, int frames) {
  if (!decoder_ || frames <= 0) return 0;
  int done = 0;
  while (done < frames) {
    // The size passed in counts single values while the answer counts frames: 8192 stereo frames
    // ask for 16384 values.
    int got = stb_vorbis_get_samples_short_interleaved(
        decoder_->v, channels_, out + std::size_t(done) * channels_, (frames - done) * channels_);
    if (got <= 0) break;
    done += got;
  }
  return done;
}

void MusicStream::rewind() {
  if (decoder_) stb_vorbis_seek_start(decoder_->v);
}

ClipRef decode_whole_stream(MusicStream& stream) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = clip_id_of(stream.name());
  clip->rate = stream.rate();
  clip->channels = stream.channels();
  // The stream may have been partly played, and the clip has to begin at the first sample.
  stream.rewind();
  constexpr int PIECE = 8192;
  std::vector<std::int16_t> piece(std::size_t(PIECE) * stream.channels());
  // The length only sizes the reservation; the loop runs until read() answers 0, so the clip holds
  // what was really decoded.
  clip->samples.reserve(std::size_t(std::max<std::int64_t>(0, stream.length_frames())) *
                        stream.channels());
  while (int got = stream.read(piece.data(), PIECE)) {
    clip->samples.insert(clip->samples.end(), piece.begin(),
                         piece.begin() + std::ptrdiff_t(got) * stream.channels());
  }
  return clip;
}

struct StreamLoad::Shared {
  std::mutex m;
  Status status = Status::LOADING;
  std::unique_ptr<MusicStream> stream;
};

std::shared_ptr<StreamLoad> StreamLoad::request(std::string_view resource_path) {
  std::string file = resource_file(resource_path);
  if (resource_path.empty() || file.empty()) return nullptr;
  auto load = std::make_shared<StreamLoad>(std::string(resource_path));
  load->shared_ = std::make_shared<Shared>();
  std::shared_ptr<Shared> shared = load->shared_;
  std::string path(resource_path);
  // The job holds its own reference to Shared and a copy of the path, so the StreamLoad may be
  // dropped before the job ends.
  ThreadPool::shared().submit([shared, path] {
    std::string bytes;
    std::unique_ptr<MusicStream> stream;
    if (read_resource(path, bytes) == Error::OK) {
      auto slash = path.find_last_of('/');
      std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
      stream = MusicStream::open(std::move(bytes), name);
    }
    // Reading and opening are done before locking, so a poll never waits for them. Status and
    // stream change under one lock, so whoever sees LOADED finds the stream in place.
    std::lock_guard lock(shared->m);
    shared->status = stream ? Status::LOADED : Status::FAILED;
    shared->stream = std::move(stream);
  });
  return load;
}

StreamLoad::Status StreamLoad::status() const {
  std::lock_guard lock(shared_->m);
  return shared_->status;
}

std::unique_ptr<MusicStream> StreamLoad::take() {
  std::lock_guard lock(shared_->m);
  // The status is left as it is, so it still reads LOADED after the stream has been taken.
  return std::move(shared_->stream);
}

}  // namespace engine
