#pragma once
// Preferences: the app's small key-value store (int, float and text values), kept in
// SQLite under the persistent data directory, one row per key.
//
// Writes made during a frame of the frame loop are one transaction, committed as the
// frame's last act (FrameLoop's EndOfFrame), when the store closes (SetDefaultPath, the
// destructor, a normal exit) or the loop shuts down, and by Save(). Writes outside a
// frame (before the loop runs, during shutdown, in tools) commit when the call returns.
// Reads always see this store's own writes, the frame's uncommitted ones included;
// another connection sees them once the frame ends, and a second writer waits at most
// that frame for the lock. So a crash or kill of the app loses at most the writes of
// the frame it happened in, never tears a value, and never keeps part of a frame.
// A commit that fails at the end of a frame (disk full) is logged as an error and
// that frame's writes are gone; Save() throws instead. A write of the value already
// stored does nothing. The store runs in SQLite's WAL mode with synchronous=NORMAL: a
// commit appends to the log without a sync, and only checkpoints sync. So a committed
// value survives the app's crash or kill; a power loss or an OS crash may take the
// last commits back (never tearing the file), which for settings is the trade we want
// against a sync on the main thread per write. Closing leaves the log for the next
// open rather than checkpointing it (a sync at every exit, and another when the next
// launch's first write starts a fresh log); SQLite checkpoints it, with its syncs, once
// it has grown to about a thousand pages.
// Keys are byte strings: any bytes, NUL and invalid UTF-8 included, compared exactly.
// Reading a key that is missing, or that holds another type, gives the default.
//
//   engine::Preferences& prefs = engine::Preferences::Default();
//   prefs.SetInt("jp_co_halvern_debug_fps", 1);
//   int on = prefs.GetInt("jp_co_halvern_debug_fps", 0);
//   prefs.DeleteKey("jp_co_halvern_debug_fps");
//
// A database file that SQLite reports as damaged is never deleted: it is renamed
// aside ("<file>.corrupt-<UTC time>"), the move is logged as an error and kept in
// LastRecovery(), and an empty store takes its place.
//
// Another connection to the same file (a second process of the app, a tool) may hold
// its lock for a moment: a call then waits up to kBusyTimeout for it, and only then
// fails with the database's "locked" error.
//
// Main thread only. Default() is created on first use at DefaultPath();
// SetDefaultPath closes it, so hold no reference to Default() across that call.
// Failures of the database (disk full, no permission) throw a std::exception.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PreferencesRecovery {
  std::filesystem::path movedTo;  // where the damaged file now is
  std::string reason;             // SQLite's description of the damage
};

class Preferences {
 public:
  static constexpr std::chrono::milliseconds kBusyTimeout{3000};

  // Opens (creating it and its directory when missing) the store in `file`.
  explicit Preferences(std::filesystem::path file);
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  /* VALUES */
  void SetInt(std::string_view key, std::int32_t value);
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  void SetString(std::string_view key, std::string_view value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /* KEYS */
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Commits the frame's writes now; throws when that fails.
  void Save();

  /* STATE */
  const std::filesystem::path& Path() const;
  // False when the file could be opened for reading only (its permissions).
  bool IsWritable() const;
  // Set when opening found the file damaged and moved it aside.
  const std::optional<PreferencesRecovery>& LastRecovery() const;
  // Transactions this store has committed: one per frame that wrote, one per write
  // outside a frame.
  std::uint64_t CommitCount() const;

  /* THE APP'S STORE */
  static Preferences& Default();
  // The default store's file: "preferences.sqlite3" in the persistent data directory
  // unless set. An empty path returns to that.
  static std::filesystem::path DefaultPath();
  static void SetDefaultPath(std::filesystem::path file);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
