// Background resource loads: a load runs while the main thread polls, is refused without threads,
// for a missing file or while the same path loads, fails when the parser refuses the bytes, and
// hands its value over once.
#include "engine/core/resource_loader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <condition_variable>
#include <fstream>
#include <thread>

#include "engine/core/resources.hpp"
#include "engine/core/thread_pool.hpp"
#include "test_dir.hpp"

using engine::Error;
using engine::ResourceLoader;
using engine::ResourceLoadStatus;

namespace {

// A content root of its own holding two files, searched alone for the length of a test.
struct OwnRoot {
  TempDir dir;
  std::vector<std::string> saved = engine::resource_roots();
  OwnRoot() {
    std::ofstream(dir.path + "/word.txt") << "hello";
    std::ofstream(dir.path + "/empty.txt");
    engine::set_resource_roots({dir.path});
  }
  ~OwnRoot() { engine::set_resource_roots(saved); }
};

// The length of any text that is not empty; nothing for an empty one.
std::any length_of(std::string bytes) {
  if (bytes.empty()) return {};
  return bytes.size();
}

// Holds the pool's one worker until released, so a load queued behind it stays in progress.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void hold(engine::ThreadPool& pool) {
    pool.submit([this] {
      std::unique_lock lock(m);
      cv.wait(lock, [this] { return open; });
    });
  }
  void release() {
    {
      std::lock_guard lock(m);
      open = true;
    }
    cv.notify_all();
  }
};

// The load's status once the worker is done with it, however long a busy machine takes.
ResourceLoadStatus settled(const ResourceLoader& loader, std::string_view path) {
  while (loader.status(path) == ResourceLoadStatus::IN_PROGRESS)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return loader.status(path);
}

TEST(ResourceLoader, LoadsAtOnceOnTheCallersThread) {
  OwnRoot root;
  EXPECT_EQ(std::any_cast<std::size_t>(ResourceLoader::load("word.txt", length_of)), 5u);
  EXPECT_FALSE(ResourceLoader::load("missing.txt", length_of).has_value());
  EXPECT_FALSE(ResourceLoader::load("empty.txt", length_of).has_value()) << "the parser refused";
  EXPECT_FALSE(ResourceLoader::load("../word.txt", length_of).has_value()) << "outside the root";
}

TEST(ResourceLoader, ALoadRunsOnAWorkerWhileTheCallerPolls) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "built without threads: every load is read at once";
#endif
  OwnRoot root;
  engine::ThreadPool pool(1);
  Gate gate;
  gate.hold(pool);
  ResourceLoader loader(&pool);
  ASSERT_TRUE(loader.threaded());
  EXPECT_EQ(loader.status("word.txt"), ResourceLoadStatus::INVALID);
  ASSERT_EQ(loader.request("word.txt", length_of), Error::OK);
  EXPECT_EQ(loader.status("word.txt"), ResourceLoadStatus::IN_PROGRESS);
  EXPECT_FALSE(loader.take("word.txt").has_value()) << "nothing to hand over yet";
  EXPECT_EQ(loader.request("word.txt", length_of), Error::ERR_BUSY);
  EXPECT_EQ(loader.request("missing.txt", length_of), Error::ERR_FILE_NOT_FOUND);
  ASSERT_EQ(loader.request("empty.txt", length_of), Error::OK);
  gate.release();
  EXPECT_EQ(settled(loader, "word.txt"), ResourceLoadStatus::LOADED);
  EXPECT_EQ(settled(loader, "empty.txt"), ResourceLoadStatus::FAILED);
  EXPECT_EQ(std::any_cast<std::size_t>(loader.take("word.txt")), 5u);
  EXPECT_EQ(loader.status("word.txt"), ResourceLoadStatus::INVALID) << "handed over once";
  EXPECT_FALSE(loader.take("word.txt").has_value());
  EXPECT_FALSE(loader.take("empty.txt").has_value());
  // A finished load of a path may be asked for again.
  ASSERT_EQ(loader.request("word.txt", length_of), Error::OK);
  EXPECT_EQ(settled(loader, "word.txt"), ResourceLoadStatus::LOADED);
}

TEST(ResourceLoader, WithoutThreadsEveryRequestIsRefused) {
  OwnRoot root;
  engine::ThreadPool none(0);
  ResourceLoader idle_pool(&none), no_pool(nullptr);
  for (ResourceLoader* loader : {&idle_pool, &no_pool}) {
    EXPECT_FALSE(loader->threaded());
    EXPECT_EQ(loader->request("word.txt", length_of), Error::ERR_UNAVAILABLE);
    EXPECT_EQ(loader->status("word.txt"), ResourceLoadStatus::INVALID);
  }
}

TEST(ResourceLoader, AWorkerFinishingAfterTheLoaderIsGoneIsHarmless) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  GTEST_SKIP() << "built without threads: every load is read at once";
#endif
  OwnRoot root;
  engine::ThreadPool pool(1);
  Gate gate;
  gate.hold(pool);
  {
    ResourceLoader loader(&pool);
    ASSERT_EQ(loader.request("word.txt", length_of), Error::OK);
  }
  gate.release();
  pool.submit([] {}).wait();  // the load ran before this
}

}  // namespace

// The shared pool is made once: its size can be chosen only before the first use. A run that
// counts its frames asks for none, so the shared loader then reads every load at once.
TEST(ResourceLoader, TheSharedPoolTakesItsSizeOnlyBeforeItsFirstUse) {
#if defined(__EMSCRIPTEN__)
  GTEST_SKIP() << "no child processes in the browser build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool chosen = engine::ThreadPool::set_shared_workers(0);
        const bool none = engine::ThreadPool::shared().workers() == 0;
        const bool later = engine::ThreadPool::set_shared_workers(3);
        std::exit(chosen && none && !later && engine::ThreadPool::shared().workers() == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
#endif
}
