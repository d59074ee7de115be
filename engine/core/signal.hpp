// Typed signals: connect, disconnect and emit, safe when a receiver is destroyed or when slots are
// connected or disconnected while the signal is being emitted.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct SlotState {
  bool alive = true;
  bool tracked = false;
  std::weak_ptr<void> owner;
  bool expired() const { return !alive || (tracked && owner.expired()); }
};
}  // namespace detail

// Handle of one connection. Copyable; disconnecting any copy ends the connection.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SlotState> s) : state_(std::move(s)) {}
  void disconnect() {
    if (auto s = state_.lock()) s->alive = false;
  }
  bool connected() const {
    auto s = state_.lock();
    return s && !s->expired();
  }

 private:
  std::weak_ptr<detail::SlotState> state_;
};

// Disconnects when it goes out of scope.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  ScopedConnection(Connection c) : c_(c) {}
  ScopedConnection(ScopedConnection&& o) noexcept : c_(std::exchange(o.c_, Connection{})) {}
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      c_.disconnect();
      c_ = std::exchange(o.c_, Connection{});
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { c_.disconnect(); }
  void disconnect() { c_.disconnect(); }
  bool connected() const { return c_.connected(); }

 private:
  Connection c_;
};

// Embedded in a receiver: every connection made with it as owner ends when the receiver dies.
class Tracker {
 public:
  Tracker() : token_(std::make_shared<char>(0)) {}
  Tracker(const Tracker&) : token_(std::make_shared<char>(0)) {}
  Tracker& operator=(const Tracker&) { return *this; }
  std::weak_ptr<void> token() const { return token_; }

 private:
  std::shared_ptr<char> token_;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { *alive_ = false; }

  Connection connect(Slot fn) { return add(std::move(fn), nullptr); }
  // The slot is dropped once `owner` is destroyed.
  Connection connect(const Tracker& owner, Slot fn) { return add(std::move(fn), &owner); }

  // Calls every live slot in connection order. Slots connected during the emit are not called by
  // it; slots disconnected during it are skipped. The signal may be destroyed by a slot.
  void emit(Args... args) {
    auto alive = alive_;
    auto slots = slots_;
    for (auto& entry : slots) {
      if (entry.state->expired()) continue;
      entry.fn(args...);
      if (!*alive) return;
    }
    prune();
  }
  void operator()(Args... args) { emit(std::forward<Args>(args)...); }

  void disconnect_all() {
    for (auto& e : slots_) e.state->alive = false;
    slots_.clear();
    kept_ = 0;
  }
  // Live connections.
  std::size_t size() const {
    std::size_t n = 0;
    for (auto& e : slots_)
      if (!e.state->expired()) ++n;
    return n;
  }

 private:
  struct Entry {
    std::shared_ptr<detail::SlotState> state;
    Slot fn;
  };

  Connection add(Slot fn, const Tracker* owner) {
    // Expired slots go once the list has doubled since the last sweep: a signal that many
    // short-lived receivers join (every button of a rebuilt page) stays cheap to connect to.
    if (slots_.size() >= 2 * kept_ + 16) prune();
    auto st = std::make_shared<detail::SlotState>();
    if (owner) {
      st->tracked = true;
      st->owner = owner->token();
    }
    slots_.push_back(Entry{st, std::move(fn)});
    return Connection(st);
  }
  void prune() {
    std::erase_if(slots_, [](const Entry& e) { return e.state->expired(); });
    kept_ = slots_.size();
  }

  std::vector<Entry> slots_;
  std::size_t kept_ = 0;  // slots left by the last sweep
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
