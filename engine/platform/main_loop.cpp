// The frame loop: poll, scripted input, step, draw, screenshots, present.
#include "engine/platform/main_loop.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <thread>

#if defined(__linux__)
#include <unistd.h>
#endif

#include "engine/core/files.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

using Clock = std::chrono::steady_clock;

// Drives the program frame by frame and records what the input script asks for. Each step delivers
// real events first, moves the script clock, delivers the scripted events, and only then runs and
// draws the client's frame. Pictures and checkpoint records are taken after the drawing and before
// present. run_loop steps until the end, while run_until advances in slices bounded by a script
// time and a budget of real time. Problems with the script, pictures or checkpoint file gather in
// failed_, and ended_ stops any further step.
void FrameRate::tick(double seconds) {
  if (window_start_ < 0.0) window_start_ = seconds;
  const double span = seconds - window_start_;
  if (span >= 1.0) {
    // The frames begun in the window just closed, at the window's real length (a stall makes
    // it longer than a second).
    value_ = static_cast<int>(std::lround(frames_ / span));
    window_start_ = seconds;
    frames_ = 0;
  }
  ++frames_;
}

// The first target of that name wins. The pointer leads into `targets` and holds only while that
// list is unchanged.
const CheckpointRecord::Target* CheckpointRecord::find(std::string_view name) const {
  for (const Target& t : targets)
    if (t.name == name) return &t;
  return nullptr;
}

namespace {

// One checkpoint's block: its numbered name, the state line, then a line per target.
std::string checkpoint_block(const std::string& numbered, const CheckpointRecord& record) {
  std::string out = "checkpoint " + numbered + "\nstate " + record.state + "\n";
  for (const CheckpointRecord::Target& t : record.targets) {
    // Positions are rounded to whole numbers, halves away from zero: 119.5 is written as 120.
    out += "target " + t.name + " " + std::to_string(static_cast<int>(std::lround(t.at.x))) + " " +
           std::to_string(static_cast<int>(std::lround(t.at.y))) + "\n";
  }
  return out;
}

// The process's resident size in kB; -1 where the system does not tell it.
long resident_kb() {
#if defined(__linux__)
  // The second number in statm is the resident size in pages. With pages of 4096 bytes, 2500 pages
  // give 10000 kB.
  long pages = -1, resident = -1;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = -1;
    std::fclose(f);
  }
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
#else
  return -1;
#endif
}

// What a long run's memory is made of at a checkpoint, for the memory soak to read in the log.
std::string memory_line(const Renderer* renderer) {
  std::string out = "resident " + std::to_string(resident_kb()) + " kB";
  if (renderer) {
    const HeldObjects held = renderer->held();
    out += ", held meshes " + std::to_string(held.meshes) + " batches " +
           std::to_string(held.batches) + " textures " + std::to_string(held.textures) +
           " targets " + std::to_string(held.targets);
  }
  return out;
}

// Keeps the slash, so a file name can be appended directly: "out/run.txt" gives "out/". A bare
// name gives an empty string, which means the working directory.
std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

struct FrameLoop::State {
  explicit State(InputScript script) : player(std::move(script)) {}
  ScriptPlayer player;
  std::vector<InputEvent> input;
  std::vector<WindowEvent> window;
  std::vector<std::string> screenshots;
  std::vector<std::string> checkpoints;
  std::string recorded;  // every checkpoint block so far, as the file holds them
  int checkpoint_count = 0;
  double clock = 0.0;
  int frames = 0;
  // Must stay above `last`, which is initialised from it.
  const Clock::time_point began = Clock::now();
  Clock::time_point last = began;
  FrameRate rate;
};

// The script is moved out of settings_ into the state, so settings_ must be initialised before
// state_, and settings_.script is not to be read afterwards.
FrameLoop::FrameLoop(Platform& platform, FrameClient& client, LoopSettings settings)
    : platform_(platform),
      client_(client),
      settings_(std::move(settings)),
      state_(std::make_unique<State>(std::move(settings_.script))) {
  // A run records only its own checkpoints, never those of an earlier run.
  if (!settings_.checkpoint_file.empty() &&
      write_file_atomic(settings_.checkpoint_file, "") != Error::OK) {
    log_error("INPUT cannot write the checkpoint file " + settings_.checkpoint_file);
    failed_ = true;
  }
}

FrameLoop::~FrameLoop() {
  // This also holds after a target was not found, since the player does not move past that action.
  if (!state_->player.finished()) {
    log_warning("INPUT the run ended before the input script did (at " +
                std::to_string(state_->clock) + " s of " +
                std::to_string(state_->player.end_time()) + " s)");
  }
}

bool FrameLoop::step(bool drawn) {
  if (ended_) return false;
  State& s = *state_;
  const Clock::time_point frame_start = Clock::now();
  s.input.clear();
  s.window.clear();
  s.screenshots.clear();
  platform_.poll(s.input, s.window);
  for (const WindowEvent& w : s.window) client_.window_event(w);
  for (InputEvent& e : s.input) client_.input(e);

  double dt = settings_.fixed_dt;
  // A fixed_dt of zero or less means real time. A stall of 3 s then gives a step of 0.25 s.
  if (dt <= 0.0) {
    // Long stalls (a debugger, a dragged window) count as one slow frame, not a jump.
    dt = std::min(0.25, std::chrono::duration<double>(frame_start - s.last).count());
  }
  // While the client holds the script, only the script clock stands still; the client's frame
  // still gets the full dt.
  s.last = frame_start;
  // As the last frame left it: the frame that ends a load still counts as loading.
  if (!client_.holds_script()) s.clock += dt;
  // The rate is measured in real time, so a fixed dt does not influence it.
  s.rate.tick(std::chrono::duration<double>(frame_start - s.began).count());

  bool script_quit = false;
  // The real events have been delivered already; left in the list, they would reach the client a
  // second time.
  s.input.clear();
  s.checkpoints.clear();
  std::vector<bool> lifecycle;
  // Aimed actions take the positions of what the last frame showed, as a player's eye would.
  std::optional<CheckpointRecord> shown;
  // The client is asked at the first named target only, so every aim in this step uses the same
  // record. This happens before client_.frame changes anything.
  const TargetLookup lookup = [&](const std::string& name, glm::vec2& at) {
    if (!shown) client_.checkpoint(shown.emplace());
    const CheckpointRecord::Target* t = shown->find(name);
    if (t) at = t->at;
    return t != nullptr;
  };
  s.player.take(s.clock, s.input, s.screenshots, script_quit, &lifecycle, &s.checkpoints, lookup);
  if (!s.player.failure().empty()) {
    std::string names;
    if (shown)
      for (const CheckpointRecord::Target& t : shown->targets) names += " " + t.name;
    log_error("INPUT script " + s.player.failure() + " (shown:" + names + ")");
    std::fprintf(stderr, "input script %s\nshown now:%s\n", s.player.failure().c_str(),
                 names.c_str());
    // The step is not cut short: this frame still runs and is drawn as the last one.
    failed_ = true;
    script_quit = true;
  }
  for (bool away : lifecycle)
    client_.window_event({away ? WindowEvent::Kind::BACKGROUND : WindowEvent::Kind::FOREGROUND, 0});
  for (InputEvent& e : s.input) client_.input(e);

  client_.frame(dt);
  ++s.frames;
  // Worked out after the client's frame, so a quit asked for in it counts at once, and before
  // drawing, so the final screenshot can be taken from this frame.
  const bool last_frame = platform_.quit_requested() || client_.wants_quit() || script_quit ||
                          (settings_.max_frames > 0 && s.frames >= settings_.max_frames);

  if (Renderer* renderer = platform_.renderer()) {
    const Size size = platform_.drawable_size();
    const bool saved = !s.screenshots.empty() || !s.checkpoints.empty() ||
                       (last_frame && !settings_.screenshot.empty());
    // With draw_only_saved, a frame counts as seen only if a picture is taken of it or the caller
    // passed `drawn`.
    const bool unseen = settings_.draw_only_saved && !saved && !drawn;
    renderer->begin_frame(size.width, size.height);
    renderer->set_unseen(unseen);
    client_.draw(*renderer, size.width, size.height);
    renderer->set_unseen(false);
    if (!unseen) client_.frame_drawn({s.rate.value(), renderer->stats()});
    for (const std::string& path : s.screenshots) {
      failed_ |= renderer->save_screenshot(path) != Error::OK;
    }
    if (last_frame && !settings_.screenshot.empty()) {
      failed_ |= renderer->save_screenshot(settings_.screenshot) != Error::OK;
    }
  } else if (!s.screenshots.empty()) {
    log_warning("INPUT screenshot skipped: nothing is drawn without a renderer");
  }
  _record_checkpoints();
  platform_.present();
  if (last_frame) {
    ended_ = true;
    return false;
  }

  // The sleep counts from the start of the frame, so work is included: at 1/60 s, 5 ms of work
  // leaves about 11.7 ms. A frame that took longer does not wait.
  if (settings_.pace && settings_.fixed_dt > 0.0) {
    std::this_thread::sleep_until(frame_start +
                                  std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(settings_.fixed_dt)));
  }
  return true;
}

double FrameLoop::seconds() const { return state_->clock; }

double FrameLoop::next_seconds() const {
  // While the client holds the script, the next step does not move the clock. The answer can be
  // wrong if the hold changes before that step reads it.
  return state_->clock + (client_.holds_script() ? 0.0 : settings_.fixed_dt);
}

int FrameLoop::frames_run() const { return state_->frames; }

// Without `through` it stops before the step that would reach `until`, with it just after. With a
// fixed_dt of 0.25 and `until` at 1.0, that is at 0.75 or at 1.0. MORE means the budget ran out
// first.
FrameLoop::Paced FrameLoop::run_until(double until, bool through, double budget) {
  // The same slack as a script's lines fire with (ScriptPlayer::take).
  constexpr double REACHED = 1e-9;
  const auto due = [&] {
    return (through ? seconds() : next_seconds()) + REACHED < until;
  };
  const Clock::time_point began = Clock::now();
  const auto spent = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
  // The budget is checked after a step, so even a budget of zero makes progress when a step is
  // due.
  do {
    if (ended_) return Paced::ENDED;
    // Without a fixed step the next time cannot be foretold, so nothing is run.
    if (settings_.fixed_dt <= 0.0 || !due()) return Paced::HELD;
    // The step that arrives at `until` is drawn even under draw_only_saved, so the picture matches
    // the time reached.
    const bool reaches = through && next_seconds() + REACHED >= until;
    if (!step(reaches)) return Paced::ENDED;
  } while (spent() < budget);
  return ended_ ? Paced::ENDED : due() ? Paced::MORE : Paced::HELD;
}

void FrameLoop::_record_checkpoints() {
  State& s = *state_;
  if (s.checkpoints.empty()) return;
  // After the frame's step and drawing: the state and positions of the picture saved.
  CheckpointRecord record;
  // Checkpoints due in the same frame share this record and the memory line.
  client_.checkpoint(record);
  const std::string memory = memory_line(platform_.renderer());
  for (const std::string& name : s.checkpoints) {
    // The count runs over the whole run, so the third checkpoint, named "shop", becomes "03-shop"
    // and a repeated name still gets its own picture.
    ++s.checkpoint_count;
    const std::string number = (s.checkpoint_count < 10 ? "0" : "") +
                               std::to_string(s.checkpoint_count);
    const std::string numbered = number + "-" + name;
    log_info("INPUT checkpoint " + numbered + ": " + record.state);
    log_info("MEMORY checkpoint " + numbered + ": " + memory);
    if (settings_.checkpoint_file.empty()) continue;
    // The file is rewritten with every block so far, so a run that stops early leaves its finished
    // checkpoints behind.
    s.recorded += checkpoint_block(numbered, record);
    failed_ |= write_file_atomic(settings_.checkpoint_file, s.recorded) != Error::OK;
    if (Renderer* renderer = platform_.renderer()) {
      const std::string png = folder_of(settings_.checkpoint_file) + numbered + ".png";
      failed_ |= renderer->save_screenshot(png) != Error::OK;
    }
  }
}

int run_loop(Platform& platform, FrameClient& client, LoopSettings settings) {
  FrameLoop loop(platform, client, std::move(settings));
  while (loop.step()) {
  }
  return loop.exit_code();
}

}  // namespace engine
