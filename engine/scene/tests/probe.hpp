// Test helper: a node that records its callbacks into a shared journal.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/input_event.hpp"
#include "engine/scene/node.hpp"

namespace engine::test {

using Journal = std::vector<std::string>;

// Probe turns node callbacks into "name:event" strings in a journal that several probes can share,
// so the order across nodes reads as one list, which only() then filters by event. Process and
// physics calls are counted instead, with process journaled on request. The journal is a borrowed
// pointer, may be null, and must outlive the probe, whose destructor still writes to it.
class Probe : public Node {
 public:
  Probe(std::string name, Journal* journal) : Node(std::move(name)), journal_(journal) {}
  ~Probe() override {
    // The Node base is still intact here, so name() works.
    if (journal_) journal_->push_back(name() + ":freed");
  }

  // Optional behaviour run inside the callbacks.
  std::function<void(double)> on_process;
  std::function<void(InputEvent&)> on_input;
  std::function<void(InputEvent&)> on_unhandled;
  bool record_process = false;
  int process_calls = 0;
  int physics_calls = 0;
  double physics_time = 0.0;

 protected:
  void _ready() override { note("ready"); }
  void _enter_tree() override { note("enter"); }
  void _exit_tree() override { note("exit"); }
  void _process(double dt) override {
    ++process_calls;
    if (record_process) note("process");
    if (on_process) on_process(dt);
  }
  void _physics_process(double dt) override {
    ++physics_calls;
    // Sums scaled steps: three at 60 Hz with time scale 2 add 0.1.
    physics_time += dt;
  }
  void _input(InputEvent& e) override {
    note("input");
    if (on_input) on_input(e);
  }
  void _unhandled_input(InputEvent& e) override {
    note("unhandled");
    if (on_unhandled) on_unhandled(e);
  }

 private:
  void note(const std::string& what) {
    if (journal_) journal_->push_back(name() + ":" + what);
  }
  Journal* journal_;
};

inline std::unique_ptr<Probe> probe(const std::string& name, Journal* journal = nullptr) {
  return std::make_unique<Probe>(name, journal);
}

// Only the entries with this suffix, without it ("a:ready" -> "a").
inline std::vector<std::string> only(const Journal& journal, const std::string& what) {
  std::vector<std::string> out;
  // The colon makes the whole event name match: "input" picks "hud:input" and returns "hud".
  const std::string suffix = ":" + what;
  for (const auto& e : journal)
    if (e.size() > suffix.size() && e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(e.substr(0, e.size() - suffix.size()));
  return out;
}

}  // namespace engine::test
