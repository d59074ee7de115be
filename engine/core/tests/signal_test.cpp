// Signals survive destroyed receivers and changes to their slots while emitting.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/signal.hpp"

namespace {
// Checks that slots end with their receiver, their connection or the signal itself, even in the
// middle of an emit. A slot connected with a tracker is dropped once the object holding that
// tracker is gone.
struct Receiver {
  engine::Tracker tracker;
  int calls = 0;
};
}  // namespace

TEST(Signal, DropsSlotsOfDestroyedReceivers) {
  engine::Signal<int> s;
  auto r = std::make_unique<Receiver>();
  Receiver* raw = r.get();
  s.connect(r->tracker, [raw](int v) { raw->calls += v; });
  s.emit(2);
  EXPECT_EQ(r->calls, 2);
  r.reset();
  EXPECT_NO_FATAL_FAILURE(s.emit(3));
  EXPECT_EQ(s.size(), 0u);
}

TEST(Signal, ConnectAndDisconnectDuringEmit) {
  engine::Signal<> s;
  std::vector<int> order;
  // Declared ahead of the first slot, which captures it by reference before it is assigned.
  engine::Connection second;
  s.connect([&] {
    order.push_back(1);
    second.disconnect();
    s.connect([&] { order.push_back(3); });
  });
  second = s.connect([&] { order.push_back(2); });
  s.emit();
  EXPECT_EQ(order, (std::vector<int>{1})) << "a slot disconnected meanwhile is skipped; a new one waits";
  order.clear();
  s.emit();
  // This emit connects one more slot, so a third would give 1, 3, 3.
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

TEST(Signal, ScopedConnectionsAndSelfDestruction) {
  auto s = std::make_unique<engine::Signal<>>();
  int calls = 0;
  {
    engine::ScopedConnection c = s->connect([&] { ++calls; });
    s->emit();
  }
  s->emit();
  EXPECT_EQ(calls, 1);
  s->connect([&] { s.reset(); });
  s->connect([&] { ++calls; });
  s->emit();  // the first slot destroys the signal; the emit must stop safely
  EXPECT_EQ(s, nullptr);
  // Still 1, so the slot after the destroying one never ran.
  EXPECT_EQ(calls, 1);
}
