// What only the browser build has: the page's animation frames and the per-user folder kept in
// the browser's indexed database. Declared for web builds only (the files are web_*.cpp).
#pragma once

#if defined(__EMSCRIPTEN__)

#include <functional>

namespace engine {

// Calls `frame` on each of the page's animation frames until it answers false. Returns at once:
// the caller's function (main) then returns and the program lives on in the page.
void run_on_animation_frames(std::function<bool()> frame);

// The per-user folder "/userfs": an IDBFS mount filled from the indexed database of that name.
enum class UserStorage {
  LOADING,     // mount_user_storage() is copying the saved files in
  PERSISTENT,  // the files came from (or the folder is new in) a working indexed database
  VOLATILE,    // no usable indexed database (node, private windows): files live in memory only
};
inline constexpr const char* USER_STORAGE_MOUNT = "/userfs";

// Mounts the folder and starts loading it from the database. Nothing may read or write the
// folder until user_storage() is no longer LOADING.
void mount_user_storage();
UserStorage user_storage();
// Starts copying the folder's changes to the database (at most one copy runs at a time; one
// asked for meanwhile follows when it ends). Does nothing unless PERSISTENT.
void sync_user_storage();
// From now on every change to a file under the folder (engine/core's file functions) starts a
// copy at the end of the frame it happened in.
void sync_user_storage_after_writes();
// To call once per frame: starts the copy that writes of this frame asked for.
void flush_user_storage_writes();

}  // namespace engine

#endif
