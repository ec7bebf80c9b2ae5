/*
 * Checks the file layer under a data root and the key-value store against real files, each test in
 * a directory of its own. The store's tests open a second SQLite connection to the same file,
 * because only that shows what has been committed rather than what the store can read of its own
 * writes. Commit timing is driven by a test frame loop, lock waits by a helper thread that holds a
 * transaction, and loss on a crash by a forked child that kills itself. Several checks rest on
 * exact row or commit counts, so adding a write to such a test changes the numbers that follow it.
 */
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Testing.h"
#include "engine/Storage/DataRoot.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <memory>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace engine {
namespace {

namespace fs = std::filesystem;

// A fresh directory per test, removed afterwards.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hv-storage-XXXXXX").string();
    // mkdtemp replaces the X's inside the string's own buffer, so afterwards pattern holds the
    // name of the directory it made.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  // Runs after the test body's locals are destroyed, so a store held in a local is closed before
  // its file is removed.
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

using DataRootTest = TempDirTest;

// The tree holds links of both sorts: "out" and "passwd" lead outside the root, while "in" leads
// to a directory within it.
TEST_F(DataRootTest, RefusesPathsThatLeaveTheRoot) {
  fs::create_directories(dir_ / "root/inner");
  fs::create_directories(dir_ / "outside");
  fs::create_directory_symlink(dir_ / "outside", dir_ / "root/out");
  fs::create_symlink("/etc/passwd", dir_ / "root/passwd");
  fs::create_directory_symlink(dir_ / "root/inner", dir_ / "root/in");
  const DataRoot root(dir_ / "root");

  // "inner/../../root/x" ends inside the root again but climbs out on the way, and is refused all
  // the same. The explicit length 4 keeps the NUL and what follows it; without it the string would
  // be just "a", a valid path.
  const std::string refused[] = {"../x", "/etc/passwd", "a/../../x", "inner/../../root/x", "..", "out",
                                 "out/x", "passwd", "in/../../x", std::string("a\0/x", 4)};
  for (const auto& path : refused) {
    EXPECT_THROW(root.Resolve(path), std::exception) << path;
    EXPECT_THROW(root.ReadAllText(path), std::exception) << path;
    EXPECT_THROW(root.WriteAllText(path, "x"), std::exception) << path;
  }
  // These are where "../x" and "out/x" would have landed, so a write that took effect before
  // throwing is caught too.
  EXPECT_FALSE(fs::exists(dir_ / "x"));
  EXPECT_FALSE(fs::exists(dir_ / "outside/x"));

  EXPECT_EQ(root.Resolve(""), dir_ / "root");
  // Neither "a" nor "b" exists here: resolving works on paths that are yet to be created.
  EXPECT_EQ(root.Resolve("a/../b/./c"), dir_ / "root/b/c");
  // A symlink that stays inside the root is followed like a directory.
  root.WriteAllText("in/file", "via link");
  EXPECT_EQ(root.ReadAllText("inner/file"), "via link");
}

TEST_F(DataRootTest, WritesWholeFilesThroughARename) {
  const DataRoot root(dir_);
  root.CreateDirectories("cache/models");
  root.WriteAllText("cache/models/a.bin", "first");
  // The new contents are shorter than "first" (3 bytes against 5), so a write that left the old
  // tail in place would fail the comparison.
  root.WriteAllBytes("cache/models/a.bin", Bytes{0, 1, 2});
  EXPECT_EQ(root.ReadAllBytes("cache/models/a.bin"), (Bytes{0, 1, 2}));
  EXPECT_EQ(root.List("cache/models"), std::vector<std::string>{"a.bin"});  // no temporary left behind
  EXPECT_TRUE(root.Exists("cache/models/a.bin"));

  // Writing does not create missing parent directories; CreateDirectories has to come first.
  EXPECT_THROW(root.WriteAllText("missing/dir/file", "x"), std::exception);
  EXPECT_THROW(root.ReadAllBytes("cache/none"), std::exception);
  EXPECT_EQ(root.List("cache/models"), std::vector<std::string>{"a.bin"});

  root.WriteAllText("cache/b.txt", "");
  // "models" was made before "b.txt", yet the list is expected in name order, with directories and
  // files together.
  EXPECT_EQ(root.List("cache"), (std::vector<std::string>{"b.txt", "models"}));
  EXPECT_EQ(root.ReadAllText("cache/b.txt"), "");
  // Delete takes a directory along with its contents and returns whether there was something to
  // remove, so a repeated call gives false instead of throwing.
  EXPECT_TRUE(root.Delete("cache/models"));
  EXPECT_FALSE(root.Delete("cache/models"));
  EXPECT_FALSE(root.Exists("cache/models/a.bin"));
  EXPECT_TRUE(root.List("nothing-here").empty());
}

TEST_F(DataRootTest, AppendsMakeTheFileThenAddToItAndStayInsideTheRoot) {
  const DataRoot root(dir_);
  root.CreateDirectories("cache");
  root.AppendDurably("cache/journal", AsBytes("one "));
  root.AppendDurably("cache/journal", AsBytes("two"));
  EXPECT_EQ(root.ReadAllText("cache/journal"), "one two");
  // Without the sync: the same file contents.
  root.Append("cache/records", AsBytes("three "));
  root.Append("cache/records", AsBytes("four"));
  EXPECT_EQ(root.ReadAllText("cache/records"), "three four");
  root.WriteAllBytes("cache/list", AsBytes("whole"), /*syncDirectory=*/false);
  EXPECT_EQ(root.ReadAllText("cache/list"), "whole");
  // Created in the order journal, records, list, so this also pins the sorting by name.
  EXPECT_EQ(root.List("cache"), (std::vector<std::string>{"journal", "list", "records"}));
  EXPECT_THROW(root.AppendDurably("../outside", AsBytes("x")), std::exception);
  EXPECT_THROW(root.AppendDurably("missing/dir/file", AsBytes("x")), std::exception);
  EXPECT_THROW(root.Append("../outside", AsBytes("x")), std::exception);
  EXPECT_THROW(root.Append("missing/dir/file", AsBytes("x")), std::exception);
}

TEST_F(DataRootTest, AppRootsAreSettable) {
  DataRoot::SetPersistentPath(dir_ / "p");
  DataRoot::SetCachePath(dir_ / "c");
  EXPECT_EQ(DataRoot::PersistentPath(), dir_ / "p");
  EXPECT_EQ(DataRoot::Cache().Root(), dir_ / "c");
}

using PreferencesTest = TempDirTest;

TEST_F(PreferencesTest, ValuesSurviveAReopen) {
  // "sub" does not exist yet, so the constructor has to make it.
  const fs::path file = dir_ / "sub/prefs.sqlite3";
  {
    // The inner scope closes this store, so the values checked below must come from the file and
    // not from this object's state.
    Preferences prefs(file);
    prefs.SetInt("count", -42);
    prefs.SetFloat("volume", 0.1f);
    prefs.SetString("name", std::string("a\0b\xFF", 4));
    prefs.SetString("empty", "");
    prefs.SetInt("gone", 1);
    prefs.DeleteKey("gone");
    // The second write changes the type held by the key: it must replace the text, not leave both
    // to be found.
    prefs.SetString("replaced", "text");
    prefs.SetInt("replaced", 7);
  }
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("count"), -42);
  // Exact equality is intended: 0.1f has no exact binary form, so a store that rounded it on the
  // way would fail here.
  EXPECT_EQ(prefs.GetFloat("volume"), 0.1f);
  EXPECT_EQ(prefs.GetString("name"), std::string("a\0b\xFF", 4));
  EXPECT_TRUE(prefs.HasKey("empty"));
  // An empty text is a stored value, so the default must not stand in for it.
  EXPECT_EQ(prefs.GetString("empty", "default"), "");
  EXPECT_FALSE(prefs.HasKey("gone"));
  EXPECT_EQ(prefs.GetInt("gone", 5), 5);
  EXPECT_EQ(prefs.GetInt("replaced"), 7);
  // A key that holds another type reads as the default.
  EXPECT_EQ(prefs.GetString("replaced", "d"), "d");
  EXPECT_EQ(prefs.GetFloat("count", 2.5f), 2.5f);
  EXPECT_FALSE(prefs.LastRecovery().has_value());

  prefs.DeleteAll();
  prefs.Save();
  EXPECT_FALSE(prefs.HasKey("count"));
  // A second store opens the file while the first is still open, which shows that the deletion
  // reached the file.
  EXPECT_FALSE(Preferences(dir_ / "sub/prefs.sqlite3").HasKey("name"));
}

TEST_F(PreferencesTest, BinaryKeysAreDistinctAndExact) {
  Preferences prefs(dir_ / "prefs.sqlite3");
  // The first three keys are all "k" to code that stops at a NUL, and "k" and "K" differ only in
  // case. The empty key is valid as well.
  const std::string keys[] = {std::string("k\0a", 3), std::string("k\0b", 3), "k", "", "\xFF\xFE", "K",
                              "'; DROP TABLE preferences; --"};
  // Values start at 1 because a missing key reads as 0. All keys are written before the first is
  // read, so two keys sharing a row would show up as an overwritten value.
  for (std::size_t i = 0; i < std::size(keys); ++i) prefs.SetInt(keys[i], static_cast<int>(i) + 1);
  for (std::size_t i = 0; i < std::size(keys); ++i) EXPECT_EQ(prefs.GetInt(keys[i]), static_cast<int>(i) + 1) << i;
  prefs.DeleteKey(std::string("k\0a", 3));
  EXPECT_FALSE(prefs.HasKey(std::string("k\0a", 3)));
  EXPECT_TRUE(prefs.HasKey("k"));
  EXPECT_TRUE(prefs.HasKey(std::string("k\0b", 3)));
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideReportedAndReplaced) {
  const fs::path file = dir_ / "prefs.sqlite3";
  const auto readFile = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Fails at the very start of the file, where SQLite expects its header; the other kind of damage
  // keeps the header intact.
  const auto notADatabase = [&] { std::ofstream(file, std::ios::binary) << std::string(4096, 'Z'); };
  const auto damagedPage = [&] {
    {
      Preferences prefs(file);
      for (int i = 0; i < 100; ++i) prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
    }
    // The store leaves its log at close: move the pages into the file to damage them there.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // TRUNCATE also empties the log after copying it. Pages left there would be read in place of
    // those in the main file and hide the damage.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Opening with both in and out keeps the existing contents; out alone would truncate the file.
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(4096);  // the table's root page, past the file header
    f << std::string(4096, '\x7f');
  };
  // Each lambda has a type of its own, so both are wrapped in std::function to share one list.
  for (const auto& damage : {std::function<void()>(notADatabase), std::function<void()>(damagedPage)}) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    damage();
    const std::string damagedBytes = readFile(file);
    std::vector<std::string> errors;
    // The sink is attached just around the constructor, so the single error expected below is the
    // one logged by opening.
    const int sink = Debug::AddSink([&](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    Preferences prefs(file);
    Debug::RemoveSink(sink);

    ASSERT_TRUE(prefs.LastRecovery().has_value());
    const fs::path moved = prefs.LastRecovery()->movedTo;
    EXPECT_EQ(moved.parent_path(), dir_);
    // rfind with position 0 can match only at the start, which makes this a prefix test that
    // leaves the time suffix open.
    EXPECT_EQ(moved.filename().string().rfind("prefs.sqlite3.corrupt-", 0), 0u) << moved;
    EXPECT_EQ(readFile(moved), damagedBytes);  // kept, unchanged
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(moved.string()), std::string::npos);

    EXPECT_FALSE(prefs.HasKey("key1"));
    prefs.SetInt("x", 3);
    EXPECT_EQ(Preferences(file).GetInt("x"), 3);
  }
}

// A second connection to the file (another process of the app) that holds a write
// transaction for `holdFor`, then commits.
class LockingConnection {
 public:
  // The preferences table must already exist, so open a Preferences on the file first. The
  // transaction is begun here and not on the thread, so the lock is held by the time the
  // constructor returns.
  LockingConnection(const fs::path& file, std::chrono::milliseconds holdFor) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    // SQLite never treats a text and a blob as equal, hence the cast of the key to the form the
    // store looks up. Kind 1 is what GetInt accepts, as the test that reads "other" back as 7
    // relies on.
    EXPECT_EQ(sqlite3_exec(db_,
                           "BEGIN EXCLUSIVE; INSERT OR REPLACE INTO preferences (key, kind, value) "
                           "VALUES (CAST('other' AS BLOB), 1, 7)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(db_);
    releaser_ = std::thread([this, holdFor] {
      std::this_thread::sleep_for(holdFor);
      sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    });
  }
  ~LockingConnection() {
    // The thread still uses db_ for its COMMIT, so it must finish before the connection closes.
    // Leaving the scope can therefore block for the rest of holdFor.
    releaser_.join();
    sqlite3_close(db_);
  }

 private:
  sqlite3* db_ = nullptr;
  std::thread releaser_;
};

TEST_F(PreferencesTest, CallsWaitForAnotherConnectionsTransactionToEnd) {
  using namespace std::chrono_literals;
  const fs::path file = dir_ / "prefs.sqlite3";
  Preferences prefs(file);
  prefs.SetInt("mine", 1);
  {
    LockingConnection other(file, 300ms);
    const auto start = std::chrono::steady_clock::now();
    prefs.SetInt("mine", 2);  // failed at once with "database is locked"
    // The 300 ms began on the other thread slightly before start was taken, so the bound leaves 50
    // ms of slack.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms) << "the write waited for the commit";
  }
  EXPECT_EQ(prefs.GetInt("mine"), 2);
  EXPECT_EQ(prefs.GetInt("other"), 7);
  {
    // Opening reads the file at once, so it waits too.
    LockingConnection other(file, 300ms);
    Preferences second(file);
    EXPECT_EQ(second.GetInt("mine"), 2);
  }
}

TEST_F(PreferencesTest, AWriteGivesUpOnceTheOtherConnectionHoldsItsLockPastTheTimeout) {
  const fs::path file = dir_ / "prefs.sqlite3";
  Preferences prefs(file);
  using namespace std::chrono_literals;
  // Held for 3000 + 2000 = 5000 ms, well past the point where the write should give up.
  LockingConnection other(file, Preferences::kBusyTimeout + 2s);
  const auto start = std::chrono::steady_clock::now();
  try {
    prefs.SetInt("mine", 1);
    ADD_FAILURE() << "the write went through a held lock";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("locked"), std::string::npos) << e.what();
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  // The accepted range is 2700 to 4500 ms. Its upper end lies below the 5000 ms hold, so a call
  // that simply waited for the release would fail as well.
  EXPECT_GE(waited, Preferences::kBusyTimeout * 9 / 10);
  EXPECT_LT(waited, Preferences::kBusyTimeout + 1500ms);
}

TEST_F(PreferencesTest, StoringTheValueAlreadyThereCommitsNothing) {
  const fs::path file = dir_ / "prefs.sqlite3";
  Preferences prefs(file);
  prefs.SetInt("i", 3);
  prefs.SetFloat("f", 0.5f);
  prefs.SetString("s", std::string("a\0b", 3));
  prefs.SetString("e", "");
  // It has to be a separate connection: data_version does not move for commits made by the
  // connection that asks.
  sqlite3* watcher = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &watcher), SQLITE_OK);
  // data_version moves whenever another connection commits.
  const auto version = [&] {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &s, nullptr);
    sqlite3_step(s);
    const int v = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return v;
  };
  const auto text = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(watcher, sql, -1, &s, nullptr);
    sqlite3_step(s);
    // Copied into a string before the finalize, which frees the memory the column text points to.
    std::string out(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    sqlite3_finalize(s);
    return out;
  };
  EXPECT_EQ(text("PRAGMA journal_mode"), "wal");
  const int before = version();
  prefs.SetInt("i", 3);
  prefs.SetFloat("f", 0.5f);
  prefs.SetString("s", std::string("a\0b", 3));
  prefs.SetString("e", "");
  EXPECT_EQ(version(), before);

  struct Change {
    const char* what;
    std::function<void()> write;
  };
  // The order matters: "int" leaves i at 4, so "kind" then stores the same digit as text and
  // differs in type alone. "new key" stores 0, which equals the default for a missing key but must
  // still be written.
  for (const Change& c : {Change{"int", [&] { prefs.SetInt("i", 4); }},
                          Change{"float sign", [&] { prefs.SetFloat("f", -0.5f); }},
                          Change{"text past a NUL", [&] { prefs.SetString("s", std::string("a\0c", 3)); }},
                          Change{"kind", [&] { prefs.SetString("i", "4"); }},
                          Change{"new key", [&] { prefs.SetInt("n", 0); }}}) {
    // Read afresh each round, since the previous change has already moved the version.
    const int at = version();
    c.write();
    EXPECT_NE(version(), at) << c.what;
  }
  sqlite3_close(watcher);
  EXPECT_EQ(Preferences(file).GetString("s"), std::string("a\0c", 3));
}

// The rows another connection sees: what has been committed.
int CommittedRows(const fs::path& file) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM preferences", -1, &s, nullptr);
  // -1 marks a failed query, so it cannot be mistaken for an empty table.
  const int rows = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_int(s, 0) : -1;
  sqlite3_finalize(s);
  sqlite3_close(db);
  return rows;
}

TEST_F(PreferencesTest, AFramesWritesAreOneTransactionThatItsOwnReadsSeeAtOnce) {
  const fs::path file = dir_ / "prefs.sqlite3";
  testing::TestLoop loop;
  // Held by pointer so that the store can be destroyed in the middle of a frame further down.
  auto prefs = std::make_unique<Preferences>(file);
  prefs->SetInt("outside", 1);
  prefs->SetInt("outside", 2);
  EXPECT_EQ(prefs->CommitCount(), 2u) << "a write outside a frame commits at once";
  EXPECT_EQ(CommittedRows(file), 1);

  // Runs fn once, in the Update pass of the next frame.
  const auto inFrame = [&](std::function<void()> fn) {
    // The handler stays registered in later frames, so done keeps fn from running again. That
    // matters at the end, when prefs is null and the earlier functions must not touch it.
    loop.Loop().AddHandler(Phase::Update, [fn = std::move(fn), done = false]() mutable {
      if (!std::exchange(done, true)) fn();
    });
    testing::RunFrames(1);
  };

  inFrame([&] {
    for (int i = 0; i < 100; ++i) prefs->SetInt("k" + std::to_string(i), i);
    prefs->SetString("k7", "seven");
    prefs->DeleteKey("k8");
    EXPECT_EQ(prefs->GetInt("k5"), 5);
    EXPECT_EQ(prefs->GetString("k7"), "seven");
    EXPECT_FALSE(prefs->HasKey("k8"));
    EXPECT_EQ(CommittedRows(file), 1) << "another connection sees nothing before the frame ends";
  });
  // 100 integers, one replaced text and one deletion make the 102 writes; the two commits from
  // before the frame bring the count to 3.
  EXPECT_EQ(prefs->CommitCount(), 3u) << "the frame's 102 writes are one commit";
  // 1 row from outside the frame + 100 new ones - 1 for the deleted k8; k7 only changed its value.
  EXPECT_EQ(CommittedRows(file), 100);

  inFrame([&] { prefs->SetInt("k5", 5); });  // unchanged
  testing::RunFrames(2);
  EXPECT_EQ(prefs->CommitCount(), 3u) << "frames without a change commit nothing";

  // Closing the store mid-frame commits what the frame wrote so far.
  inFrame([&] {
    prefs->SetInt("late", 9);
    prefs->Save();
    EXPECT_EQ(CommittedRows(file), 101);
    // Written after Save, so it belongs to a new transaction that only the reset below can commit.
    prefs->SetInt("later", 10);
    prefs.reset();
  });
  Preferences reopened(file);
  EXPECT_EQ(reopened.GetInt("k99"), 99);
  EXPECT_EQ(reopened.GetString("k7"), "seven");
  EXPECT_EQ(reopened.GetInt("later"), 10);
  EXPECT_EQ(reopened.GetInt("outside"), 2);
}

TEST_F(PreferencesTest, AKilledAppLosesOnlyTheWritesOfTheFrameItDiedIn) {
  const fs::path file = dir_ / "prefs.sqlite3";
  // Fork comes before a store is opened on the file, because an SQLite connection must not be
  // carried across a fork. The parent opens its own once the child is gone.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::alarm(20);  // a hung child fails the test instead of hanging it
    testing::TestLoop loop;
    Preferences prefs(file);
    int frame = 0;
    loop.Loop().AddHandler(Phase::Update, [&] {
      ++frame;
      prefs.SetInt("frame" + std::to_string(frame), frame);
      prefs.SetInt("last", frame);
      // SIGKILL cannot be caught, so no destructor runs and nothing commits frame 3 on the way
      // out.
      if (frame == 3) ::raise(SIGKILL);
    });
    // The kill is expected during the third frame. Should the child get past it, _exit ends it
    // with a plain status, without running the parent's remaining tests in a second process.
    testing::RunFrames(3);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // The signal number is checked too, since a child stopped by the alarm also counts as signalled.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  Preferences prefs(file);
  EXPECT_EQ(prefs.GetInt("frame1"), 1);
  EXPECT_EQ(prefs.GetInt("frame2"), 2);
  // Every frame overwrites "last", so 2 shows that frame 3's write was dropped and the value
  // committed by frame 2 stayed.
  EXPECT_EQ(prefs.GetInt("last"), 2);
  EXPECT_FALSE(prefs.HasKey("frame3"));
}

TEST_F(PreferencesTest, DefaultStoreUsesTheConfiguredPath) {
  Preferences::SetDefaultPath(dir_ / "default.sqlite3");
  Preferences::Default().SetString("k", "v");
  // Even an unchanged path closes the store, so the next Default() has to read "v" back from the
  // file.
  Preferences::SetDefaultPath(dir_ / "default.sqlite3");  // closes and reopens
  EXPECT_EQ(Preferences::Default().GetString("k"), "v");
  EXPECT_EQ(Preferences::Default().Path(), dir_ / "default.sqlite3");
  // Closes the store while its directory still exists. The persistent path is set only afterwards,
  // so the check below shows that DefaultPath follows the current one.
  Preferences::SetDefaultPath({});
  DataRoot::SetPersistentPath(dir_ / "persist");
  EXPECT_EQ(Preferences::DefaultPath(), dir_ / "persist/preferences.sqlite3");
}

}  // namespace
}  // namespace engine
