// Files of the per-user data folder: atomic replace, copy, removal, listing, clocks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.hpp"

namespace engine {

// The per-user data folder: the XDG data home's "village" folder on Linux (SDL's preference path
// when a platform back end sets it), or the folder given with --user-data. Created on demand.
const std::string& user_data_dir();
void set_user_data_dir(std::string dir);
// `relative` joined to the user data folder ("framework/preferences.json").
std::string user_path(std::string_view relative);

// Reads a whole file. ERR_FILE_NOT_FOUND when absent, ERR_FILE_CANT_READ on a read failure.
Error read_file(const std::string& path, std::string& out);
// Replaces `path` atomically: writes a unique staging file in the same folder
// ("<path>.<pid>-<usec>.tmp"), flushes it to disk, renames it over `path` and flushes the folder.
// After a crash at any point the old or the new file is there, never neither. A failed write
// removes its staging file and leaves the old file as it was.
Error write_file_atomic(const std::string& path, std::string_view contents);
// The name of the staging file a write would use now (for callers that stage by hand).
std::string staging_name(const std::string& path);
// Creates `path`, which must not exist yet (a staging file), writes `contents` and flushes it to
// disk. ERR_FILE_CANT_OPEN when it cannot be created, ERR_FILE_CANT_WRITE when the write or the
// flush fails; on any failure after creating it the file is removed again.
Error write_new_file(const std::string& path, std::string_view contents);
// Creates the folder and its parents. OK when it exists already.
Error make_dirs(const std::string& dir);
bool file_exists(const std::string& path);
bool dir_exists(const std::string& path);
// Renames (atomically, same file system); replaces `to` when it exists.
Error rename_file(const std::string& from, const std::string& to);
// Copies through a staging file, so `to` is never left half written.
Error copy_file(const std::string& from, const std::string& to);
// Makes `to` hold the bytes `from` holds now, for a `from` that is only ever replaced by a rename
// and never written in place (the document store's files): a hard link staged beside `to` and
// renamed over it, so the bytes, already on disk, are neither written nor flushed again (a copy
// where links are unsupported, and in the browser). The folder is not synced: the caller's next
// rename_file in the same folder does that for both.
Error keep_copy(const std::string& from, const std::string& to);
// Removes a file. OK when it did not exist.
Error remove_file(const std::string& path);
// Flushes a folder's entries to disk (after a rename).
Error sync_dir(const std::string& dir);
// Names (not paths) of the entries of a folder, sorted; empty when the folder is absent.
std::vector<std::string> list_dir(const std::string& dir);

std::int64_t process_id();
// Whether a process of that id runs now (this one included).
bool process_alive(std::int64_t pid);
// Microseconds since the program started (monotonic).
std::int64_t micros_since_start();
// Seconds since 1970-01-01 UTC.
std::int64_t unix_time();

// Called after each successful change made through the functions above (a write, rename, copy
// or removal), with the path that changed: how the web build learns that its in-memory file
// system has something to copy to the browser's storage. One listener; nullptr removes it.
using FileChangeListener = std::function<void(const std::string& path)>;
void set_file_change_listener(FileChangeListener listener);

// Test seam: when set, every file operation first asks it whether to fail. `stage` names the step
// ("create" (write_new_file only), "write_staging", "sync", "rename", "copy", "remove") and `path`
// its target. Answering an error makes the operation fail at that step as a full disk or power
// cut would.
using FileFault = std::function<Error(std::string_view stage, const std::string& path)>;
void set_file_fault(FileFault fault);

}  // namespace engine
