#pragma once
// FortressStateStore: one JSON document per account and key, in SQLite, for the fortress
// game's per-account state (tutorial progress, unit decks). A document is written in a
// transaction of its own, so a crash keeps the previous or the new one, never a torn one.
//
//   FortressStateStore store(dataDir / "fortress-units.db");   // empty path: in memory
//   store.Put(userId, "units", {{"decks", ...}});
//   std::optional<Json> units = store.Get(userId, "units");
//
// The file is owner-only; an unreadable one is moved aside (".damaged") and replaced by
// an empty one. Throws std::runtime_error when the database cannot be opened or written.
// Not thread-safe: its owner serializes the calls.

#include "devserver/ApiDispatcher.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

 private:
  struct Db;
  std::unique_ptr<Db> db_;
};

}  // namespace hv::devserver
