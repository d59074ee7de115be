// Per-user data folder and file operations with atomic replacement.
#include "engine/core/files.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string& data_dir_storage() {
  static std::string dir;
  return dir;
}

FileFault& fault_storage() {
  static FileFault fault;
  return fault;
}

Error fault(std::string_view stage, const std::string& path) {
  auto& f = fault_storage();
  return f ? f(stage, path) : Error::OK;
}

FileChangeListener& listener_storage() {
  static FileChangeListener listener;
  return listener;
}

void changed(const std::string& path) {
  if (auto& l = listener_storage()) l(path);
}

const auto START = std::chrono::steady_clock::now();

std::string default_data_dir() {
  // The XDG data home, as desktop Linux expects; a platform back end may set another.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : "/tmp") + "/.local/share";
  }
  return base + "/village";
}

Error write_all(int fd, std::string_view data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return Error::ERR_FILE_CANT_WRITE;
    }
    p += n;
    left -= std::size_t(n);
  }
  return Error::OK;
}

// rename(2) over an existing file. Emscripten's memory file system (3.1) keeps the replaced file
// findable by its name, so removing the new file later would bring the old one back; there the
// target goes first. Nothing can see the moment between: the browser runs nothing else (not even
// the copy to IndexedDB) while this call runs.
int replace_by_rename(const std::string& from, const std::string& to) {
#if defined(__EMSCRIPTEN__)
  struct stat st;
  if (::stat(from.c_str(), &st) != 0) return -1;
  ::unlink(to.c_str());
#endif
  return ::rename(from.c_str(), to.c_str());
}

std::string parent_of(const std::string& path) {
  auto parent = fs::path(path).parent_path().string();
  return parent.empty() ? std::string(".") : parent;
}

}  // namespace

const std::string& user_data_dir() {
  auto& dir = data_dir_storage();
  if (dir.empty()) dir = default_data_dir();
  return dir;
}

void set_user_data_dir(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  data_dir_storage() = std::move(dir);
}

std::string user_path(std::string_view relative) {
  return user_data_dir() + "/" + std::string(relative);
}

Error read_file(const std::string& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Error::ERR_FILE_NOT_FOUND : Error::ERR_FILE_CANT_OPEN;
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return Error::ERR_FILE_CANT_READ;
    }
    if (n == 0) break;
    out.append(buf, std::size_t(n));
  }
  ::close(fd);
  return Error::OK;
}

std::string staging_name(const std::string& path) {
  static std::mutex m;
  static std::int64_t last = 0;
  std::lock_guard lock(m);
  // Unique within the process even when two writes fall in the same microsecond.
  std::int64_t usec = std::max(micros_since_start(), last + 1);
  last = usec;
  return path + "." + std::to_string(process_id()) + "-" + std::to_string(usec) + ".tmp";
}

Error sync_dir(const std::string& dir) {
  if (Error e = fault("sync_dir", dir); e != Error::OK) return e;
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Error::ERR_FILE_CANT_OPEN;
  ::fsync(fd);
  ::close(fd);
  return Error::OK;
}

Error write_file_atomic(const std::string& path, std::string_view contents) {
  std::string dir = parent_of(path);
  if (Error e = make_dirs(dir); e != Error::OK) return e;
  std::string staging = staging_name(path);
  int fd = ::open(staging.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Error::ERR_FILE_CANT_OPEN;
  Error e = fault("write_staging", staging);
  if (e == Error::OK) e = write_all(fd, contents);
  if (e == Error::OK) e = fault("sync", staging);
  if (e == Error::OK && ::fsync(fd) != 0) e = Error::ERR_FILE_CANT_WRITE;
  if (::close(fd) != 0 && e == Error::OK) e = Error::ERR_FILE_CANT_WRITE;
  if (e == Error::OK) e = fault("rename", path);
  if (e == Error::OK && replace_by_rename(staging, path) != 0) e = Error::ERR_FILE_CANT_WRITE;
  if (e != Error::OK) {
    ::unlink(staging.c_str());
    return e;
  }
  sync_dir(dir);
  changed(path);
  return Error::OK;
}

Error write_new_file(const std::string& path, std::string_view contents) {
  if (Error e = fault("create", path); e != Error::OK) return e;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return Error::ERR_FILE_CANT_OPEN;
  Error e = fault("write_staging", path);
  if (e == Error::OK) e = write_all(fd, contents);
  if (e == Error::OK) e = fault("sync", path);
  if (e == Error::OK && ::fsync(fd) != 0) e = Error::ERR_FILE_CANT_WRITE;
  if (::close(fd) != 0 && e == Error::OK) e = Error::ERR_FILE_CANT_WRITE;
  if (e != Error::OK) {
    ::unlink(path.c_str());
    return e;
  }
  changed(path);
  return Error::OK;
}

Error make_dirs(const std::string& dir) {
  std::error_code ec;
  if (fs::is_directory(dir, ec)) return Error::OK;
  fs::create_directories(dir, ec);
  return fs::is_directory(dir, ec) ? Error::OK : Error::ERR_CANT_CREATE;
}

bool file_exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool dir_exists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

Error rename_file(const std::string& from, const std::string& to) {
  if (Error e = fault("rename", to); e != Error::OK) return e;
  if (replace_by_rename(from, to) != 0)
    return errno == ENOENT ? Error::ERR_FILE_NOT_FOUND : Error::ERR_FILE_CANT_WRITE;
  sync_dir(parent_of(to));
  changed(from);
  changed(to);
  return Error::OK;
}

Error copy_file(const std::string& from, const std::string& to) {
  if (Error e = fault("copy", to); e != Error::OK) return e;
  std::string data;
  if (Error e = read_file(from, data); e != Error::OK) return e;
  return write_file_atomic(to, data);
}

Error keep_copy(const std::string& from, const std::string& to) {
  if (Error e = fault("copy", to); e != Error::OK) return e;
#if defined(__EMSCRIPTEN__)
  // The browser's file system is copied to its storage by path and bytes; a plain copy there.
  return copy_file(from, to);
#else
  // Two names of one file (a crash between a save's two renames leaves them so): the copy is
  // already there, and a rename from one name of a file onto another does nothing, which would
  // strand the staging name.
  struct stat a, b;
  if (::stat(from.c_str(), &a) == 0 && ::stat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
      a.st_ino == b.st_ino) {
    return Error::OK;
  }
  const std::string staging = staging_name(to);
  if (::link(from.c_str(), staging.c_str()) != 0) {
    if (errno == ENOENT) return Error::ERR_FILE_NOT_FOUND;
    return copy_file(from, to);  // a file system without hard links
  }
  Error e = fault("rename", to);
  if (e == Error::OK && replace_by_rename(staging, to) != 0) e = Error::ERR_FILE_CANT_WRITE;
  if (e != Error::OK) {
    ::unlink(staging.c_str());
    return e;
  }
  changed(to);
  return Error::OK;
#endif
}

Error remove_file(const std::string& path) {
  if (Error e = fault("remove", path); e != Error::OK) return e;
  // Asked first: Emscripten's unlink answers success for a file that is not there.
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0) return Error::OK;
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Error::ERR_FILE_CANT_WRITE;
  changed(path);
  return Error::OK;
}

std::vector<std::string> list_dir(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::int64_t process_id() { return static_cast<std::int64_t>(::getpid()); }

bool process_alive(std::int64_t pid) {
#if defined(__EMSCRIPTEN__)
  // A page is a process of its own and sees no other.
  return pid == process_id();
#else
  if (pid <= 0 || pid > std::int64_t{INT32_MAX}) return false;
  // Signal 0 only asks whether the process exists; one of another user still does.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
#endif
}

std::int64_t micros_since_start() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               START)
      .count();
}

std::int64_t unix_time() { return static_cast<std::int64_t>(std::time(nullptr)); }

void set_file_fault(FileFault f) { fault_storage() = std::move(f); }

void set_file_change_listener(FileChangeListener listener) {
  listener_storage() = std::move(listener);
}

}  // namespace engine
