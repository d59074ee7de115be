// The browser's per-user folder: IDBFS at "/userfs", loaded before anything reads it and copied
// back to the indexed database after writes.
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/files.hpp"
#include "engine/platform/web.hpp"

namespace engine {

namespace {
bool g_dirty = false;
}

// The state lives on the JavaScript side (Module.villageUserfs) because the callbacks of the
// database arrive there: phase 0 loading, 1 persistent, 2 volatile.
EM_JS(void, village_userfs_mount, (const char* mount_path), {
  var mount = UTF8ToString(mount_path);
  var state = {phase : 0, syncing : false, again : false};
  Module.villageUserfs = state;
  FS.mkdirTree(mount);
  var hasIndexedDb = false;
  try {
    hasIndexedDb = typeof indexedDB != 'undefined' && !!indexedDB;
  } catch (e) {
  }
  if (!hasIndexedDb) {
    state.phase = 2;
    console.warn('USERFS no persistent storage: this browser offers no IndexedDB');
    return;
  }
  FS.mount(IDBFS, {}, mount);
  FS.syncfs(
      true, function(err) {
        if (!err) {
          state.phase = 1;
          return;
        }
        // A plain folder in memory keeps the game running; saves then say they are not kept.
        try {
          FS.unmount(mount);
        } catch (e) {
        }
        FS.mkdirTree(mount);
        state.phase = 2;
        console.warn('USERFS no persistent storage: ' + (err.message || err));
      });
});

EM_JS(int, village_userfs_phase, (),
      { return Module.villageUserfs ? Module.villageUserfs.phase : 2; });

EM_JS(void, village_userfs_sync, (), {
  var state = Module.villageUserfs;
  if (!state || state.phase != 1) return;
  var run = function() {
    state.syncing = true;
    state.again = false;
    FS.syncfs(
        false, function(err) {
          state.syncing = false;
          if (err) console.warn('USERFS copy to IndexedDB failed: ' + (err.message || err));
          if (state.again) run();
        });
  };
  if (state.syncing) {
    state.again = true;
  } else {
    run();
  }
});

void mount_user_storage() { village_userfs_mount(USER_STORAGE_MOUNT); }

UserStorage user_storage() {
  switch (village_userfs_phase()) {
    case 0:
      return UserStorage::LOADING;
    case 1:
      return UserStorage::PERSISTENT;
    default:
      return UserStorage::VOLATILE;
  }
}

void sync_user_storage() { village_userfs_sync(); }

void sync_user_storage_after_writes() {
  const std::string prefix = std::string(USER_STORAGE_MOUNT) + "/";
  set_file_change_listener([prefix](const std::string& path) {
    if (path.compare(0, prefix.size(), prefix) == 0) g_dirty = true;
  });
}

void flush_user_storage_writes() {
  if (!g_dirty) return;
  g_dirty = false;
  sync_user_storage();
}

}  // namespace engine
