#pragma once
// FortressStateStore: one JSON document per account and key, in SQLite, for the
// development server's per-account state (tutorial progress, unit decks, the economy,
// screenshot lists, voxel creations). A document is written in a transaction of its
// own, so a crash keeps the previous or the new one, never a torn one.
//
//   FortressStateStore store(dataDir / "fortress-units.db");   // empty path: in memory
//   store.Put(userId, "units", {{"decks", ...}});               // queued, returns at once
//   std::optional<Json> units = store.Get(userId, "units");     // sees what was queued
//
// Writes run in order on a writer thread of the store's own, so that a slow disk holds
// no request on the network thread; reads see every write queued before them, written
// or not. A write the disk refuses is logged (the run goes on with what it holds).
// Flush waits until the queue is on disk; the destructor writes what is queued.
//
// The file is owner-only; an unreadable one is moved aside (".damaged") and replaced by
// an empty one. Throws std::runtime_error when the database cannot be opened.
// Thread-safe.

#include "devserver/api/ApiDispatcher.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace hv::devserver {

class FortressStateStore {
 public:
  explicit FortressStateStore(const std::filesystem::path& file);
  ~FortressStateStore();
  FortressStateStore(const FortressStateStore&) = delete;
  FortressStateStore& operator=(const FortressStateStore&) = delete;

  // The stored document; none when there is none or it does not parse as an object.
  std::optional<Json> Get(std::int32_t userId, std::string_view key);
  void Put(std::int32_t userId, std::string_view key, const Json& value);
  void Erase(std::int32_t userId, std::string_view key);
  // Every document of `userId` whose key starts with `prefix`, by key.
  std::vector<std::pair<std::string, Json>> List(std::int32_t userId, std::string_view prefix);
  // Returns once everything queued so far is written.
  void Flush();

 private:
  struct Db;
  using Key = std::pair<std::int32_t, std::string>;
  struct Write {
    Key key;
    std::optional<std::string> text;  // none: erase
    std::uint64_t sequence = 0;
  };
  void WriteLoop();

  std::unique_ptr<Db> db_;
  std::mutex dbMutex_;  // the connection and its statements

  std::mutex queueMutex_;
  std::condition_variable queueChanged_;
  std::deque<Write> queue_;
  // The newest queued text of each key not yet written, with its sequence number.
  std::map<Key, std::pair<std::optional<std::string>, std::uint64_t>> pending_;
  std::uint64_t nextSequence_ = 1;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace hv::devserver
