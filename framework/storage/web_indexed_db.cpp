// IndexedDB requests for the durability check, kept in a table of handles on the JavaScript side
// and looked at once per frame from C++.
#include "framework/storage/web_indexed_db.hpp"

#include <emscripten/emscripten.h>

#include <string>

namespace framework {

namespace {

// The JavaScript of EM_JS passes through the C++ tokenizer and clang-format, which split "===" and
// "!==": these bodies compare with "==" and "typeof" only.

EM_JS(int, village_idb_available, (), {
  try {
    return typeof indexedDB != 'undefined' && indexedDB ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// Every request gets a handle; Module.villageIdb keeps what belongs to it.
EM_JS(int, village_idb_open, (const char* name), {
  var t = Module.villageIdb || (Module.villageIdb = {next : 1, items : {}});
  var id = t.next++;
  var item = {req : null};
  t.items[id] = item;
  try {
    item.req = indexedDB.open(UTF8ToString(name));
    item.req.onsuccess = function() {
      var db = item.req.result;
      // Step aside when IDBFS needs a newer version of the database.
      db.onversionchange = function() { db.close(); };
      if (item.closed) db.close();  // given up on before it opened
    };
    item.req.onerror = function(e) { e.preventDefault(); };
  } catch (e) {
    item.req = null;
  }
  return id;
});

EM_JS(int, village_idb_done, (int id), {
  var item = Module.villageIdb.items[id];
  return !item || !item.req || item.req.readyState == 'done' ? 1 : 0;
});

EM_JS(int, village_idb_failed, (int id), {
  var item = Module.villageIdb.items[id];
  if (!item || !item.req) return 1;
  try {
    return item.req.error ? 1 : 0;
  } catch (e) {
    return 1;  // not done yet: the error cannot be read
  }
});

EM_JS(int, village_idb_has_store, (int id, const char* store), {
  var item = Module.villageIdb.items[id];
  try {
    return item.req.result.objectStoreNames.contains(UTF8ToString(store)) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// A read-only transaction and a cursor on the record keyed `key`; 0 when none can be opened.
EM_JS(int, village_idb_lookup, (int db, const char* store, const char* key), {
  var t = Module.villageIdb;
  var req;
  try {
    var name = UTF8ToString(store);
    var tx = t.items[db].req.result.transaction([name], 'readonly');
    req = tx.objectStore(name).openCursor(IDBKeyRange.only(UTF8ToString(key)));
  } catch (e) {
    return 0;
  }
  var id = t.next++;
  t.items[id] = {req : req};
  return id;
});

// The length of the found record's "contents" in bytes; -1 without a record or contents.
EM_JS(int, village_idb_contents_size, (int id), {
  var item = Module.villageIdb.items[id];
  var cursor = item && item.req ? item.req.result : null;
  var contents = cursor && cursor.value ? cursor.value.contents : null;
  return contents && typeof contents.length == 'number' ? contents.length : -1;
});

EM_JS(int, village_idb_found, (int id), {
  var item = Module.villageIdb.items[id];
  return item && item.req && item.req.result ? 1 : 0;
});

EM_JS(void, village_idb_contents_copy, (int id, char* out),
      { HEAPU8.set(Module.villageIdb.items[id].req.result.value.contents, out); });

EM_JS(void, village_idb_close, (int id), {
  var item = Module.villageIdb.items[id];
  if (!item) return;
  item.closed = true;
  try {
    if (item.req && item.req.readyState == 'done' && item.req.result) item.req.result.close();
  } catch (e) {
  }
});

EM_JS(void, village_idb_release, (int id), { delete Module.villageIdb.items[id]; });

EM_JS(int, village_idb_pending, (), {
  var t = Module.villageIdb;
  if (!t) return 0;
  for (var id in t.items) {
    var req = t.items[id].req;
    if (req && req.readyState != 'done') return 1;
  }
  return 0;
});

class IdbLookup final : public BrowserLookup {
 public:
  explicit IdbLookup(int id) : id_(id) {}
  ~IdbLookup() override { village_idb_release(id_); }
  bool done() const override { return village_idb_done(id_); }
  bool failed() const override { return village_idb_failed(id_); }
  bool found() const override { return village_idb_found(id_); }
  std::string contents() const override {
    const int size = village_idb_contents_size(id_);
    if (size <= 0) return {};
    std::string bytes(std::size_t(size), '\0');
    village_idb_contents_copy(id_, bytes.data());
    return bytes;
  }

 private:
  int id_;
};

class IdbDatabase final : public BrowserDatabase {
 public:
  explicit IdbDatabase(int id) : id_(id) {}
  ~IdbDatabase() override {
    close();
    village_idb_release(id_);
  }
  bool done() const override { return village_idb_done(id_); }
  bool failed() const override { return village_idb_failed(id_); }
  bool has_object_store(std::string_view store) const override {
    return village_idb_has_store(id_, std::string(store).c_str());
  }
  std::shared_ptr<BrowserLookup> lookup(std::string_view store, std::string_view key) override {
    const int id = village_idb_lookup(id_, std::string(store).c_str(), std::string(key).c_str());
    if (!id) return nullptr;
    return std::make_shared<IdbLookup>(id);
  }
  void close() override {
    if (closed_) return;
    closed_ = true;
    village_idb_close(id_);
  }

 private:
  int id_;
  bool closed_ = false;
};

}  // namespace

bool indexed_db_request_pending() { return village_idb_pending(); }

bool IndexedDbStorage::has_indexed_db() const { return village_idb_available(); }

std::shared_ptr<BrowserDatabase> IndexedDbStorage::open_database(std::string_view name) {
  return std::make_shared<IdbDatabase>(village_idb_open(std::string(name).c_str()));
}

}  // namespace framework
