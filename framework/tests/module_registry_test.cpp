// Boot order, failure records and stop order of the module registry.
#include "framework/runtime/module_registry.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace framework {
namespace {

using engine::Error;

// Records every start and stop into a shared journal ("+a", "-a").
struct Probe : FrameworkModule {
  Probe(std::string n, std::vector<std::string>* j, Error r = Error::OK)
      : name(std::move(n)), journal(j), result(r) {}
  // The journal entry comes before the result, so a start that fails is recorded too. given keeps
  // the ids of the services handed over, which lets a test compare them with the declared
  // dependencies.
  Error start(const Services& services) override {
    journal->push_back("+" + name);
    given.clear();
    for (const auto& [id, m] : services) given.push_back(id), (void)m;
    return result;
  }
  void stop() override { journal->push_back("-" + name); }
  std::string name;
  std::vector<std::string>* journal;
  Error result;
  std::vector<std::string> given;
};

// The registry works with plain pointers to the probes, and the probes write to the journal.
// Declared in this order, the registry is destroyed first and the journal last.
struct RegistryTest : ::testing::Test {
  std::vector<std::string> journal;
  // Held by pointer so that a probe keeps its address when the vector grows; the registry already
  // has that address.
  std::vector<std::unique_ptr<Probe>> probes;
  ModuleRegistry registry;
  Probe* add(const std::string& id, std::vector<std::string> deps = {}, Error r = Error::OK) {
    probes.push_back(std::make_unique<Probe>(id, &journal, r));
    EXPECT_EQ(registry.register_module(id, probes.back().get(), std::move(deps)), Error::OK);
    return probes.back().get();
  }
};

// Refused are an empty id, a null module, a module that depends on itself, an id already taken and
// a module already registered under another id. A refused call leaves no trace: after boot only
// "a" has started. Once booted, the registry takes neither new modules nor a second boot.
TEST_F(RegistryTest, RegistrationRefusals) {
  Probe* a = add("a");
  Probe other("x", &journal);
  EXPECT_EQ(registry.register_module("", &other), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(registry.register_module("x", nullptr), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(registry.register_module("x", &other, {"b", "x"}), Error::ERR_INVALID_PARAMETER);
  EXPECT_EQ(registry.register_module("a", &other), Error::ERR_ALREADY_EXISTS);
  EXPECT_EQ(registry.register_module("a2", a), Error::ERR_ALREADY_EXISTS);
  ASSERT_EQ(registry.boot(), Error::OK);
  EXPECT_EQ(registry.register_module("late", &other), Error::ERR_ALREADY_IN_USE);
  EXPECT_EQ(registry.resolve("late"), nullptr);
  EXPECT_EQ(registry.started(), std::vector<std::string>{"a"});
  EXPECT_EQ(registry.boot(), Error::ERR_ALREADY_IN_USE);
}

TEST_F(RegistryTest, StartsEarliestReadyPerPassAndStopsInReverse) {
  // The application shell's table: registration order differs from start order.
  Probe* input = nullptr;
  add("sounds");
  input = add("platform_input", {"settings"});
  add("button_motion");
  add("settings", {"storage"});
  add("saves", {"storage"});
  add("storage");
  add("events");
  add("scenes");
  EXPECT_EQ(registry.resolve("storage"), nullptr);  // before boot
  ASSERT_EQ(registry.boot(), Error::OK);
  // After each start the scan begins again at the first registered module. Once storage runs,
  // settings is the earliest one ready, and then platform_input, which had waited for it. If the
  // scan went on from storage instead, events and scenes would start before settings.
  const std::vector<std::string> order = {"sounds",         "button_motion", "storage", "settings",
                                          "platform_input", "saves",         "events",  "scenes"};
  EXPECT_EQ(registry.started(), order);
  EXPECT_EQ(input->given, std::vector<std::string>{"settings"});  // exactly its dependencies
  // Index 3 is the fourth add() call above, the one for settings. Probes are kept in registration
  // order, not start order.
  EXPECT_EQ(registry.resolve("settings"), probes[3].get());
  EXPECT_EQ(registry.phase(), Phase::READY);
  // The keys of snapshot() come out sorted, with failure first. snapshot_text() has a fixed order
  // of its own: phase, started, failure.
  EXPECT_EQ(registry.snapshot().dump(),
            R"({"failure":{},"phase":"READY","started":["sounds","button_motion","storage",)"
            R"("settings","platform_input","saves","events","scenes"]})");

  journal.clear();
  registry.shutdown();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"-scenes", "-events", "-saves", "-platform_input",
                                      "-settings", "-storage", "-button_motion", "-sounds"}));
  EXPECT_EQ(registry.phase(), Phase::STOPPED);
  EXPECT_EQ(registry.resolve("sounds"), nullptr);
  journal.clear();
  registry.shutdown();  // STOPPED is final
  EXPECT_TRUE(journal.empty());
}

// Only c can start. The next scan finds nothing ready and nothing missing, which is how a cycle is
// recognised. The failure names the first module left in registration order, and the fix text
// lists all that are left.
TEST_F(RegistryTest, CycleStopsWhatStarted) {
  add("a", {"b"});
  add("b", {"a"});
  add("c");
  EXPECT_EQ(registry.boot(), Error::ERR_CYCLIC_LINK);
  EXPECT_EQ(journal, (std::vector<std::string>{"+c", "-c"}));
  EXPECT_EQ(registry.phase(), Phase::FAILED);
  EXPECT_EQ(registry.failure()["module"], "a");
  EXPECT_EQ(registry.failure()["code"], static_cast<int>(Error::ERR_CYCLIC_LINK));
  EXPECT_EQ(registry.failure()["fix"], "Break dependency cycle among a, b.");
  EXPECT_EQ(registry.snapshot()["started"], nlohmann::json::array());
  EXPECT_EQ(registry.snapshot_text(),
            R"({"phase":"FAILED","started":[],"failure":{"code":)" +
                std::to_string(static_cast<int>(Error::ERR_CYCLIC_LINK)) +
                R"(,"fix":"Break dependency cycle among a, b.","module":"a"}})");
  journal.clear();
  registry.shutdown();  // does nothing on FAILED
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(registry.phase(), Phase::FAILED);
  EXPECT_EQ(registry.resolve("c"), nullptr);
}

// After x the scan passes w, whose dependency y2 is registered but not started, and reaches y2.
// There w is not started either, yet the scan still looks at z and finds it unregistered. Stopping
// at the first unmet dependency would report a cycle between w and y2 instead.
TEST_F(RegistryTest, MissingDependencyFoundBehindOneNotStarted) {
  add("x");
  add("w", {"y2"});  // y2 exists but cannot start before its own missing dependency is seen
  add("y2", {"w", "z"});
  EXPECT_EQ(registry.boot(), Error::ERR_DOES_NOT_EXIST);
  EXPECT_EQ(journal, (std::vector<std::string>{"+x", "-x"}));
  EXPECT_EQ(registry.failure()["module"], "y2");
  EXPECT_EQ(registry.failure()["fix"], "Register dependency z.");
}

TEST_F(RegistryTest, MissingDependencyOnlyWhenAScanReachesIt) {
  // x comes first, so it is started before the scan gets to y. Dependencies are not checked ahead
  // of the first start, so x has to be stopped again.
  add("x");
  add("y", {"z"});
  EXPECT_EQ(registry.boot(), Error::ERR_DOES_NOT_EXIST);
  EXPECT_EQ(journal, (std::vector<std::string>{"+x", "-x"}));
  EXPECT_EQ(registry.failure()["module"], "y");
}

// The failing module gets a stop() as well, so stop() has to cope with a start that did not
// finish. d is independent but registered after c, so it is neither started nor stopped. boot
// returns the module's own error code.
TEST_F(RegistryTest, FailingStartStopsItselfThenOthersLastFirst) {
  add("a");
  add("b", {"a"});
  add("c", {"b"}, Error::ERR_UNCONFIGURED);
  add("d");
  EXPECT_EQ(registry.boot(), Error::ERR_UNCONFIGURED);
  EXPECT_EQ(journal, (std::vector<std::string>{"+a", "+b", "+c", "-c", "-b", "-a"}));
  EXPECT_EQ(registry.failure()["module"], "c");
  EXPECT_EQ(registry.failure()["fix"], "Inspect the module start() inputs.");
  EXPECT_EQ(registry.resolve("a"), nullptr);
}

// resolve() answers nothing while a boot is under way.
TEST_F(RegistryTest, ResolveDuringBootIsEmpty) {
  struct Peek : FrameworkModule {
    ModuleRegistry* registry = nullptr;
    // A non-null start value that is never dereferenced. With nullptr here the test could not tell
    // an empty answer from a start() that never ran.
    FrameworkModule* seen = reinterpret_cast<FrameworkModule*>(1);
    Phase phase = Phase::NEW;
    Error start(const Services&) override {
      seen = registry->resolve("a");
      phase = registry->phase();
      return Error::OK;
    }
  } peek;
  peek.registry = &registry;
  add("a");
  // The dependency makes sure that a is already running when peek asks for it, so the empty answer
  // comes from the boot being under way and not from a still waiting.
  ASSERT_EQ(registry.register_module("peek", &peek, {"a"}), Error::OK);
  ASSERT_EQ(registry.boot(), Error::OK);
  EXPECT_EQ(peek.seen, nullptr);
  EXPECT_EQ(peek.phase, Phase::STARTING);
}

}  // namespace
}  // namespace framework
