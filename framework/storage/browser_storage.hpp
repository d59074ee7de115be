// What the web durability check needs of the browser: its file system's persistence and the
// indexed database the file system copies its files into.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace framework {

// An asynchronous browser request, looked at once per frame.
class BrowserRequest {
 public:
  virtual ~BrowserRequest() = default;
  // Ready state "done".
  virtual bool done() const = 0;
  // Done with an error.
  virtual bool failed() const = 0;
};

// Lookup of one record of an object store.
class BrowserLookup : public BrowserRequest {
 public:
  // Once done: whether the record exists, and the bytes of its "contents".
  virtual bool found() const = 0;
  virtual std::string contents() const = 0;
};

// The request that opens a database and, once done, the open database.
class BrowserDatabase : public BrowserRequest {
 public:
  virtual bool has_object_store(std::string_view store) const = 0;
  // Opens a read-only transaction on `store` and a cursor on the record keyed `key`; nullptr when
  // no transaction can be opened.
  virtual std::shared_ptr<BrowserLookup> lookup(std::string_view store, std::string_view key) = 0;
  virtual void close() = 0;
};

class BrowserStorage {
 public:
  // The browser file system's persistent mount; the database has the same name.
  static constexpr std::string_view PERSISTENT_MOUNT = "/userfs";
  static constexpr std::string_view FILE_STORE = "FILE_DATA";

  virtual ~BrowserStorage() = default;
  // False on every platform but the web, where the checks below mean something.
  virtual bool on_web() const = 0;
  // The mount is backed by the indexed database (not a plain in-memory file system).
  virtual bool persistent() const = 0;
  virtual bool has_indexed_db() const = 0;
  // Asks the file system to copy its changes to persistent storage (it finishes later).
  virtual void request_sync() = 0;
  // Starts opening the database `name`; never nullptr.
  virtual std::shared_ptr<BrowserDatabase> open_database(std::string_view name) = 0;
  // The mount under which every confirmed file must lie (tests point it at a temporary folder).
  virtual std::string mount() const { return std::string(PERSISTENT_MOUNT); }
};

// Off the web: nothing to wait for, every change is durable once written.
class DesktopStorage : public BrowserStorage {
 public:
  bool on_web() const override { return false; }
  bool persistent() const override { return true; }
  bool has_indexed_db() const override { return false; }
  void request_sync() override {}
  std::shared_ptr<BrowserDatabase> open_database(std::string_view name) override;
};

}  // namespace framework
