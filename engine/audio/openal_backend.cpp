// OpenAL sources, clip buffers, queued music buffers and the distance low-pass (EFX). In a browser
// (Emscripten's OpenAL on Web Audio) there is no loopback device and no EFX, and music plays as
// one buffer of the whole decoded track instead of a queue of streamed pieces.
#include "engine/audio/openal_backend.hpp"

#include <AL/al.h>
#include <AL/alc.h>
#if defined(__EMSCRIPTEN__)
#define VILLAGE_AL_DESKTOP 0
#else
#define VILLAGE_AL_DESKTOP 1
#include <AL/alext.h>
#include <AL/efx.h>
#endif

#include <deque>
#include <map>
#include <vector>

#include "engine/audio/music_stream.hpp"

namespace engine {

namespace {
// Plays clips and streamed music through OpenAL, with Impl owning the device, the context, the
// sources and the clip buffers that sources share. A public call makes the context current, looks
// the SourceId up in one map and treats an unknown id as a no-op or a neutral answer. A clip
// source holds one static buffer, while a stream source circulates a fixed set of buffers between
// free_buffers and queued. That circulation advances only in play() and update(), so update() must
// run regularly while music plays.
constexpr int STREAM_BUFFERS = 6;
// Six buffers of 4096 frames hold 24576 frames, about 0.56 s at 44100 Hz and normal pitch. A
// longer gap between two update() calls lets the queue run dry.
constexpr int STREAM_FRAMES = 4096;

#if VILLAGE_AL_DESKTOP
struct Efx {
  LPALGENFILTERS gen = nullptr;
  LPALDELETEFILTERS del = nullptr;
  LPALFILTERI filteri = nullptr;
  LPALFILTERF filterf = nullptr;
  // The filter calls are used all together or not at all, so one missing entry point turns the
  // low-pass off.
  bool ok() const { return gen && del && filteri && filterf; }
};
#else
// No low-pass filter in the browser: distant sounds are only quieter.
struct Efx {
  void (*del)(ALsizei, const ALuint*) = nullptr;
  void (*filterf)(ALuint, ALenum, ALfloat) = nullptr;
  bool ok() const { return false; }
};
// These names only let the shared methods compile. ok() is false here, so the lines that use them
// never run.
constexpr ALenum AL_DIRECT_FILTER = 0, AL_LOWPASS_GAINHF = 0;
using LPALCRENDERSAMPLESSOFT = void (*)(ALCdevice*, ALCvoid*, ALCsizei);
#endif
}  // namespace

struct OpenALBackend::Impl {
  struct Source {
    ALuint al = 0;
    ALuint filter = 0;
    // Holding the clip keeps its entry in buffers from expiring while this source still has that
    // buffer attached.
    ClipRef clip;
    std::unique_ptr<MusicStream> stream;
    std::deque<std::pair<ALuint, int>> queued;  // buffer and its frames, oldest first
    std::vector<ALuint> free_buffers;
    // Counts frames of buffers already taken off the queue since the last rewind.
    // position_seconds() adds the offset inside the current queue to it.
    std::int64_t frames_done = 0;
    bool ended = false;  // the stream has no more data to queue
    // Records what the caller asked for, not what OpenAL is doing: a starved stream has stopped in
    // OpenAL while this stays true.
    bool want_play = false;
    bool paused = false;
  };

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopback = false;
  int rate = 0;
  Efx efx;
  LPALCRENDERSAMPLESSOFT render = nullptr;
  std::map<SourceId, Source> sources;
  // The weak pointer lets a clip die while its buffer is cached; buffer_for() then drops the
  // entry.
  std::map<const AudioClip*, std::pair<std::weak_ptr<const AudioClip>, ALuint>> buffers;
  // Ids start at 1 because 0 is the answer for a source that could not be made.
  SourceId next = 1;

  // The order matters: OpenAL refuses to delete a buffer that a source still uses, a context
  // should not be current when destroyed, and a device closes only once its contexts are gone. The
  // null checks cover an open that failed halfway.
  ~Impl() {
    current();
    for (auto& [id, s] : sources) release(s);
    sources.clear();
    for (auto& [clip, entry] : buffers) alDeleteBuffers(1, &entry.second);
    if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
    if (context) alcDestroyContext(context);
    if (device) alcCloseDevice(device);
  }

  // The current context is shared by the whole process, so another back end may have replaced it
  // since the last call.
  void current() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  bool start(const ALCint* attrs) {
    context = alcCreateContext(device, attrs);
    if (!context) return false;
    current();
    // OpenAL applies no distance attenuation of its own. The gain passed to set_params() must
    // already include it, and the position only gives direction.
    alDistanceModel(AL_NONE);
#if VILLAGE_AL_DESKTOP
    // EFX functions are looked up at run time. Without the extension the pointers stay null and
    // sources are made without a filter.
    if (alcIsExtensionPresent(device, "ALC_EXT_EFX")) {
      efx.gen = reinterpret_cast<LPALGENFILTERS>(alGetProcAddress("alGenFilters"));
      efx.del = reinterpret_cast<LPALDELETEFILTERS>(alGetProcAddress("alDeleteFilters"));
      efx.filteri = reinterpret_cast<LPALFILTERI>(alGetProcAddress("alFilteri"));
      efx.filterf = reinterpret_cast<LPALFILTERF>(alGetProcAddress("alFilterf"));
    }
#endif
    return true;
  }

  ALuint buffer_for(const ClipRef& clip) {
    // Expired entries go before the lookup because the key is a bare address: a new clip allocated
    // where a dead one lay would otherwise get the dead clip's sound.
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.first.expired()) {
        alDeleteBuffers(1, &it->second.second);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
    auto found = buffers.find(clip.get());
    if (found != buffers.end()) return found->second.second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                 clip->samples.data(), ALsizei(clip->samples.size() * 2), clip->rate);
    buffers[clip.get()] = {clip, b};
    return b;
  }

  SourceId add(Source&& s) {
    alGenSources(1, &s.al);
    // Generation fails when the device has no more sources to give, and the caller then gets 0.
    if (alGetError() != AL_NO_ERROR || !s.al) return 0;
    // Positions are relative to the listener, so the OpenAL listener itself never has to move.
    alSourcei(s.al, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s.al, AL_ROLLOFF_FACTOR, 0.0f);
#if VILLAGE_AL_DESKTOP
    if (efx.ok()) {
      efx.gen(1, &s.filter);
      efx.filteri(s.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
      efx.filterf(s.filter, AL_LOWPASS_GAIN, 1.0f);
      efx.filterf(s.filter, AL_LOWPASS_GAINHF, 1.0f);
      alSourcei(s.al, AL_DIRECT_FILTER, ALint(s.filter));
    }
#endif
    SourceId id = next++;
    // A map keeps its elements in place, so pointers from find() stay valid when other sources are
    // added or removed.
    sources.emplace(id, std::move(s));
    return id;
  }

  void release(Source& s) {
    alSourceStop(s.al);
    alSourcei(s.al, AL_BUFFER, 0);
    alDeleteSources(1, &s.al);
    // Detaching the queue above freed these buffers too, so they are deleted along with the idle
    // ones.
    for (auto& [b, n] : s.queued) s.free_buffers.push_back(b);
    if (!s.free_buffers.empty())
      alDeleteBuffers(ALsizei(s.free_buffers.size()), s.free_buffers.data());
    if (s.filter && efx.ok()) efx.del(1, &s.filter);
  }

  Source* find(SourceId id) {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }
  const Source* find(SourceId id) const {
    auto it = sources.find(id);
    return it == sources.end() ? nullptr : &it->second;
  }

  // Fills free buffers until none is left or the stream ends. A stereo piece of 4096 frames takes
  // 4096 * 2 * 2 = 16384 bytes.
  void queue_more(Source& s) {
    std::vector<std::int16_t> pcm(std::size_t(STREAM_FRAMES) * s.stream->channels());
    while (!s.ended && !s.free_buffers.empty()) {
      int got = s.stream->read(pcm.data(), STREAM_FRAMES);
      if (got <= 0) {
        s.ended = true;
        break;
      }
      ALuint b = s.free_buffers.back();
      s.free_buffers.pop_back();
      alBufferData(b, s.stream->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                   ALsizei(std::size_t(got) * s.stream->channels() * 2), s.stream->rate());
      alSourceQueueBuffers(s.al, 1, &b);
      // The real frame count is kept because the last piece of a track can be shorter than 4096.
      s.queued.emplace_back(b, got);
    }
  }

  void unqueue_processed(Source& s) {
    ALint processed = 0;
    alGetSourcei(s.al, AL_BUFFERS_PROCESSED, &processed);
    // OpenAL returns buffers in the order they were queued, so the front of queued is the one just
    // unqueued.
    while (processed-- > 0 && !s.queued.empty()) {
      ALuint b = 0;
      alSourceUnqueueBuffers(s.al, 1, &b);
      s.frames_done += s.queued.front().second;
      s.free_buffers.push_back(s.queued.front().first);
      s.queued.pop_front();
    }
  }

  void reset_stream(Source& s) {
    alSourceStop(s.al);
    // Setting buffer 0 drops the whole queue, played or not, which OpenAL allows only on a source
    // that is not playing or paused. Hence the stop first.
    alSourcei(s.al, AL_BUFFER, 0);
    for (auto& [b, n] : s.queued) s.free_buffers.push_back(b);
    s.queued.clear();
    s.stream->rewind();
    s.frames_done = 0;
    s.ended = false;
  }
};

OpenALBackend::OpenALBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenALBackend::~OpenALBackend() = default;

std::unique_ptr<OpenALBackend> OpenALBackend::open_device() {
  auto impl = std::make_unique<Impl>();
  impl->device = alcOpenDevice(nullptr);
  // When this fails, Impl's destructor closes whatever was opened.
  if (!impl->device || !impl->start(nullptr)) return nullptr;
  ALCint rate = 0;
  alcGetIntegerv(impl->device, ALC_FREQUENCY, 1, &rate);
  impl->rate = rate;
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
}

std::unique_ptr<OpenALBackend> OpenALBackend::open_loopback(int rate) {
#if !VILLAGE_AL_DESKTOP
  (void)rate;
  return nullptr;
#else
  // The extension is queried on the null device because no loopback device exists yet.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!open || !render) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->device = open(nullptr);
  if (!impl->device) return nullptr;
  impl->loopback = true;
  impl->rate = rate;
  impl->render = render;
  // Pairs of attribute and value, ended by 0. The format matches the float pairs render() writes,
  // and HRTF is off so that panning is not run through head filters.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          rate,
                          ALC_HRTF_SOFT,
                          ALC_FALSE,
                          0};
  if (!impl->start(attrs)) return nullptr;
  return std::unique_ptr<OpenALBackend>(new OpenALBackend(std::move(impl)));
#endif
}

std::string_view OpenALBackend::driver_name() const {
  return impl_->loopback ? "Loopback" : "OpenAL";
}

SourceId OpenALBackend::create_source(ClipRef clip) {
  if (!clip || clip->samples.empty()) return 0;
  impl_->current();
  Impl::Source s;
  s.clip = clip;
  SourceId id = impl_->add(std::move(s));
  if (!id) return 0;
  Impl::Source& src = *impl_->find(id);
  // The buffer is shared by all sources of the same clip, so playing a sound many times uploads it
  // once.
  alSourcei(src.al, AL_BUFFER, ALint(impl_->buffer_for(clip)));
  alSourcei(src.al, AL_LOOPING, clip->loop ? AL_TRUE : AL_FALSE);
  return id;
}

SourceId OpenALBackend::create_stream_source(std::unique_ptr<MusicStream> stream) {
  if (!stream) return 0;
#if !VILLAGE_AL_DESKTOP
  // The whole track as one clip: the browser's audio has no thread to keep a queue filled.
  return create_source(decode_whole_stream(*stream));
#endif
  impl_->current();
  Impl::Source s;
  s.stream = std::move(stream);
  // Every buffer starts out free; nothing is decoded until play().
  s.free_buffers.resize(STREAM_BUFFERS);
  alGenBuffers(STREAM_BUFFERS, s.free_buffers.data());
  return impl_->add(std::move(s));
}

void OpenALBackend::destroy_source(SourceId id) {
  impl_->current();
  auto it = impl_->sources.find(id);
  if (it == impl_->sources.end()) return;
  impl_->release(it->second);
  impl_->sources.erase(it);
}

void OpenALBackend::set_params(SourceId id, const SourceParams& p) {
  impl_->current();
  Impl::Source* s = impl_->find(id);
  if (!s) return;
  alSourcef(s->al, AL_GAIN, p.gain);
  alSourcef(s->al, AL_PITCH, p.pitch);
  if (p.spatial)
    alSource3f(s->al, AL_POSITION, p.relative.x, p.relative.y, p.relative.z);
  else
    alSource3f(s->al, AL_POSITION, 0.0f, 0.0f, 0.0f);
  if (s->filter && impl_->efx.ok()) {
    impl_->efx.filterf(s->filter, AL_LOWPASS_GAINHF, p.hf_gain);
    // A source copies the filter's settings when it is attached, so a changed gain is heard only
    // after attaching it again.
    alSourcei(s->al, AL_DIRECT_FILTER, ALint(s->filter));
  }
}

void OpenALBackend::play(SourceId id) {
  impl_->current();
  Impl::Source* s = impl_->find(id);
  if (!s) return;
  s->want_play = true;
  // A paused stream resumes where it was. Otherwise the track starts over, with the queue filled
  // before the source is started.
  if (s->stream && !s->paused) {
    impl_->reset_stream(*s);
    impl_->queue_more(*s);
  }
  s->paused = false;
  alSourcePlay(s->al);
}

void OpenALBackend::pause(SourceId id) {
  impl_->current();
  Impl::Source* s = impl_->find(id);
  // A source that was never played, or was stopped, cannot be paused.
  if (!s || !s->want_play) return;
  s->paused = true;
  alSourcePause(s->al);
}

void OpenALBackend::stop(SourceId id) {
  impl_->current();
  Impl::Source* s = impl_->find(id);
  if (!s) return;
  s->want_play = false;
  s->paused = false;
  if (s->stream)
    impl_->reset_stream(*s);
  else
    alSourceStop(s->al);
}

SourceState OpenALBackend::state(SourceId id) const {
  impl_->current();
  const Impl::Source* s = impl_->find(id);
  if (!s) return SourceState::STOPPED;
  ALint st = 0;
  alGetSourcei(s->al, AL_SOURCE_STATE, &st);
  // For a stream that should be playing, OpenAL's own state is not enough, since running dry also
  // reads as stopped.
  if (s->stream && s->want_play && !s->paused) {
    // A starved stream stops early; update() starts it again while data is left.
    if (st == AL_STOPPED && s->ended) {
      ALint processed = 0;
      alGetSourcei(s->al, AL_BUFFERS_PROCESSED, &processed);
      // Finished means that the data has ended and every queued buffer was played. With three
      // queued and three processed it is over; after update() has unqueued them, 0 >= 0 gives the
      // same answer.
      if (std::size_t(processed) >= s->queued.size()) return SourceState::STOPPED;
    }
    return SourceState::PLAYING;
  }
  switch (st) {
    case AL_PLAYING:
      return SourceState::PLAYING;
    case AL_PAUSED:
      return SourceState::PAUSED;
    case AL_STOPPED:
      return SourceState::STOPPED;
    default:
      return SourceState::INITIAL;
  }
}

double OpenALBackend::position_seconds(SourceId id) const {
  impl_->current();
  const Impl::Source* s = impl_->find(id);
  if (!s) return 0.0;
  ALint offset = 0;
  alGetSourcei(s->al, AL_SAMPLE_OFFSET, &offset);
  // The offset counts from the head of the queue, played buffers included, so unqueuing moves
  // frames from one term to the other. With two full buffers done and an offset of 1000, 9192
  // frames at 44100 Hz give about 0.208 s.
  if (s->stream) return double(s->frames_done + offset) / s->stream->rate();
  return s->clip ? double(offset) / s->clip->rate : 0.0;
}

void OpenALBackend::update() {
  impl_->current();
  for (auto& [id, s] : impl_->sources) {
    if (!s.stream || !s.want_play || s.paused) continue;
    // Played buffers must leave first: they supply the space for new data, and a stopped source
    // started again would replay those still queued.
    impl_->unqueue_processed(s);
    impl_->queue_more(s);
    ALint st = 0;
    alGetSourcei(s.al, AL_SOURCE_STATE, &st);
    if (st != AL_PLAYING && !s.queued.empty()) alSourcePlay(s.al);
  }
}

void OpenALBackend::render(float* out, int frames) {
  // The pointer is set only by open_loopback(), so on an ordinary device this leaves `out`
  // untouched.
  if (!impl_->render) return;
  impl_->current();
  impl_->render(impl_->device, out, frames);
}

int OpenALBackend::rate() const { return impl_->rate; }

}  // namespace engine
