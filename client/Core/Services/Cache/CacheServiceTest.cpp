/*
 * Exercises the cache on real files in a temporary data directory and restarts the service to see
 * what survives on disk. The fixture sets the data path, Restart registers a new service and waits
 * for its start-up, and Finish drives the loop until a task has ended. FaultyFileIO makes a write
 * or a reset fail on request. A stored file reaches the journal first and the list file at the
 * next start, so many tests compare the list before and after a restart. One test kills a writing
 * child process to check that the list file is replaced whole.
 */
#include "Core/Services/Cache/CacheService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Base/Network/ContentServerTestSupport.h"
#include "Core/Records/Cache/AvatarThumbnailMetaData.h"
#include "Core/Records/Cache/Constants.h"
#include "Core/Records/Cache/ModelMetaData.h"
#include "Core/Services/Cache/CacheServiceExtensions.h"
#include "Core/Services/Cache/FileIO.h"
#include "Core/Services/Cache/StringRecordEnvelope.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Data/RecordJson.h"
#include "engine/Storage/DataRoot.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using hv::CacheService;

engine::Bytes BytesOf(std::string_view text) { return engine::Bytes(text.begin(), text.end()); }

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

template <class T>
void Finish(const engine::Task<T>& task) {
  // Waits in real time, as file writes run on a worker thread. A failed assertion leaves only this
  // helper, and the calling test goes on.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(20)));
  // Turns a faulted task into a test failure with its message; tests that expect a fault therefore
  // wait with RunUntilReal directly.
  if (task.Status() == engine::TaskStatus::Faulted) FAIL() << engine::DescribeException(task.Exception());
}

// The real file access with faults switched on by the test: a write that dies before its
// rename (leaving the partial temporary file a crash would), and failing cache resets.
class FaultyFileIO : public hv::FileIO {
 public:
  // While set, each Write leaves half of its bytes in a temporary file and ends in a faulted task.
  bool crashBeforeRename = false;
  // The number of resets still to fail; each failing one lowers it, and at zero the real reset
  // runs.
  int failingResets = 0;

  engine::Task<bool> Write(engine::Bytes byteArray, std::shared_ptr<const hv::MetaData> metaData,
                           engine::CancellationToken ct) override {
    if (!crashBeforeRename) return FileIO::Write(std::move(byteArray), std::move(metaData), ct);
    const fs::path target(metaData->LocalPath);
    fs::create_directories(target.parent_path());
    // For a.glb this is ".a.glb.tmp-0123456789abcdef" beside the target; of the 15 bytes of "the
    // whole model" it gets 7.
    std::ofstream(target.parent_path() / ("." + target.filename().string() + ".tmp-0123456789abcdef"), std::ios::binary)
        << std::string(byteArray.begin(), byteArray.begin() + byteArray.size() / 2);
    return Crash();
  }
  void DeleteAllCache() override {
    if (failingResets > 0) {
      --failingResets;
      throw engine::IOException("disk gone");
    }
    FileIO::DeleteAllCache();
  }

 private:
  // The co_return after the throw makes this a coroutine, so the exception ends up in the returned
  // task and is not thrown at the caller of Write.
  static engine::Task<bool> Crash() {
    throw engine::IOException("process died before the rename");
    co_return false;
  }
};

class CacheServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(data.path());
  }

  // A fresh service over the same data directory, as after a restart of the process.
  CacheService* Restart(FaultyFileIO* io = nullptr) {
    hv::ServiceLocator::Shutdown();
    // The service takes ownership of io, so a test may use its raw pointer only as long as that
    // service lives.
    auto* service = io ? new CacheService(std::unique_ptr<hv::IFileIO>(io)) : new CacheService();
    hv::ServiceLocator::Add<CacheService>(service);
    auto init = service->InitializeAsync();
    Finish(init);
    return service;
  }
  // Strips the envelope, so tests compare the JSON of the list file. It does not show what is
  // still only in the journal.
  std::string ListText() const {
    const std::string bytes = ReadFile(CacheService::CacheDataListFilePath());
    return hv::StringRecordEnvelope::Unwrap(engine::AsBytes(bytes));
  }
  // The local path is not passed in: the entry derives it from the address and leaves it empty for
  // an address that climbs out of the folder.
  std::shared_ptr<hv::MetaData> Model(const std::string& name, int64_t version, int32_t timestamp) const {
    return std::make_shared<hv::ModelMetaData>("https://cdn.test/w/" + name, version, timestamp);
  }
  void Write(CacheService* cache, const std::shared_ptr<hv::MetaData>& entry, std::string_view bytes) {
    auto write = cache->Write(BytesOf(bytes), entry);
    Finish(write);
  }

  // Declared first and therefore destroyed last, after the service scope.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  engine::apptest::TempDir data;
};

// With no list file the start-up takes the reset path, which writes an empty list at once, before
// anything has been stored.
TEST_F(CacheServiceTest, AFirstStartWritesTheEmptyListFile) {
  CacheService* cache = Restart();
  EXPECT_TRUE(cache->IsInitialized());
  EXPECT_FALSE(cache->IsInitializing());
  EXPECT_EQ(CacheService::CacheDataListFilePath(), data.path().generic_string() + "/cache/cacheDataList.data");
  EXPECT_EQ(fs::file_size(CacheService::CacheDataListFilePath()), 256u);
  EXPECT_EQ(ListText(), R"({"MetaDataList":[]})");
}

TEST_F(CacheServiceTest, StoredFilesAndVersionsSurviveARestart) {
  CacheService* cache = Restart();
  const auto a = Model("a.glb", 3, 100);
  const auto thumb = std::make_shared<hv::AvatarThumbnailMetaData>("https://cdn.test/t.png",
                                                                   data.path().generic_string() + "/thumbs/t.png");
  Write(cache, a, "model a v3");
  Write(cache, thumb, "png");
  // The list goes from a, thumb to thumb, a: the upsert removes version 3 and appends version 4.
  Write(cache, Model("a.glb", 4, 200), "model a v4");  // same address: one entry, now last
  ASSERT_EQ(cache->GetCacheDataList().MetaDataList.size(), 2u);
  EXPECT_EQ(cache->GetCacheDataList().MetaDataList.back()->Version, 4);

  // The list file is still empty here, so both entries come from replaying three journal records,
  // the third of which replaces the first.
  cache = Restart();
  ASSERT_EQ(cache->GetCacheDataList().MetaDataList.size(), 2u);
  auto has = cache->HasCache("https://cdn.test/w/a.glb");
  Finish(has);
  EXPECT_TRUE(has.Result());
  const auto entry = cache->GetMetaDataByRemotePath("https://cdn.test/w/a.glb");
  ASSERT_TRUE(entry);
  // The entry must come back as its derived type, not as a plain MetaData.
  EXPECT_NE(dynamic_cast<hv::ModelMetaData*>(entry.get()), nullptr);
  EXPECT_EQ(entry->Version, 4);
  EXPECT_EQ(entry->Timestamp, 200);
  auto read = cache->Read(entry);
  Finish(read);
  ASSERT_TRUE(read.Result().has_value());
  EXPECT_EQ(std::string(read.Result()->begin(), read.Result()->end()), "model a v4");
  EXPECT_EQ(ReadFile(data.path() / "thumbs/t.png"), "png");

  // An empty body changes nothing; a deleted file is no cache although listed.
  const std::string before = ListText();
  Write(cache, Model("b.glb", 1, 1), "");
  EXPECT_EQ(ListText(), before);
  // Removes the file behind the cache's back; the entry stays listed, so the false result comes
  // from the check on disk.
  fs::remove(entry->LocalPath);
  auto gone = cache->HasCache("https://cdn.test/w/a.glb");
  Finish(gone);
  EXPECT_FALSE(gone.Result());
}

TEST_F(CacheServiceTest, AnUnreadableListFileResetsTheCache) {
  CacheService* cache = Restart();
  // Puts an entry into the journal as well. With the list unreadable the journal is not replayed,
  // so this entry must be gone after the reset.
  Write(cache, Model("a.glb", 1, 1), "a");
  // Well-formed JSON whose one entry lacks a Timestamp; it must reset the cache just as garbage
  // and an empty file do.
  const std::string noTimestamp =
      R"({"MetaDataList":[{"Version":1,"LocalPath":"x","RemotePath":"https://cdn.test/w/a.glb","Type":"ModelMetaData"}]})";
  const engine::Bytes bytes = hv::StringRecordEnvelope::Wrap(noTimestamp);
  for (const std::string& content : {std::string(bytes.begin(), bytes.end()), std::string("garbage"), std::string()}) {
    std::ofstream(CacheService::CacheDataListFilePath(), std::ios::binary) << content;
    // A folder no entry names, which shows that the reset deletes the model folder and does not
    // merely empty the list.
    fs::create_directories(data.path() / "cache/model/stale");
    cache = Restart();
    EXPECT_TRUE(cache->IsInitialized());
    EXPECT_TRUE(cache->GetCacheDataList().MetaDataList.empty());
    EXPECT_FALSE(fs::exists(data.path() / "cache/model"));
    EXPECT_EQ(ListText(), R"({"MetaDataList":[]})");
  }
}

TEST_F(CacheServiceTest, AFailedResetIsReportedAndTheNextStartTriesAgain) {
  Restart();
  std::ofstream(CacheService::CacheDataListFilePath(), std::ios::binary) << "garbage";
  // The service under test is built by hand, because Restart would report the expected start-up
  // fault as a test failure.
  hv::ServiceLocator::Shutdown();
  auto* io = new FaultyFileIO();
  // The unreadable list leads to one reset attempt, which uses up this single failure; the second
  // start then meets a working reset.
  io->failingResets = 1;
  CacheService cache{std::unique_ptr<hv::IFileIO>(io)};
  auto first = cache.InitializeAsync();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return first.IsCompleted(); }));
  EXPECT_EQ(first.Status(), engine::TaskStatus::Faulted);
  EXPECT_FALSE(cache.IsInitializing());
  EXPECT_FALSE(cache.IsInitialized());

  // Gets past the guard only because the failed start cleared the initializing flag; otherwise
  // this call would return at once and leave the cache uninitialized.
  auto second = cache.InitializeAsync();
  Finish(second);
  EXPECT_TRUE(cache.IsInitialized());
  EXPECT_EQ(ListText(), R"({"MetaDataList":[]})");
}

TEST_F(CacheServiceTest, AWriteThatDiesBeforeItsRenameLeavesNothingListedOrServed) {
  auto* io = new FaultyFileIO();
  CacheService* cache = Restart(io);
  io->crashBeforeRename = true;
  const auto entry = Model("a.glb", 1, 1);
  // The fault leaves Write before the upsert, so the entry reaches neither the memory nor the
  // journal.
  auto write = cache->Write(BytesOf("the whole model"), entry);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return write.IsCompleted(); }));
  EXPECT_EQ(write.Status(), engine::TaskStatus::Faulted);
  EXPECT_TRUE(cache->GetCacheDataList().MetaDataList.empty());
  EXPECT_EQ(ListText(), R"({"MetaDataList":[]})");

  // Starts with the real file access. A journal record for the entry would be replayed here, so
  // this also covers what the list file alone cannot show.
  cache = Restart();
  auto has = cache->HasCache(entry->RemotePath);
  Finish(has);
  EXPECT_FALSE(has.Result());
  EXPECT_FALSE(fs::exists(entry->LocalPath));
}

// The list is written through the file service's whole-file write (a synced temporary
// renamed over the list); a child process does that in a loop and is killed wherever
// the random delay lands: inside the write, the sync, the rename or between writes.
TEST_F(CacheServiceTest, AListWriteKilledAtAnyPointLeavesTheOldOrTheNewListAndNoLitter) {
  hv::CacheDataList older, newer;
  older.MetaDataList.push_back(Model("a.glb", 1, 1));
  // 200 entries against one make the two lists differ clearly in length, so a mixture of them
  // would match neither.
  for (int i = 0; i < 200; ++i) newer.MetaDataList.push_back(Model("m" + std::to_string(i) + ".glb", i, i));
  const engine::Bytes olderBytes = hv::StringRecordEnvelope::Wrap(engine::RecordJson::ToJson(older));
  const engine::Bytes newerBytes = hv::StringRecordEnvelope::Wrap(engine::RecordJson::ToJson(newer));
  const std::string listFile = "cache/cacheDataList.data";
  ASSERT_EQ(data.path().generic_string() + "/" + listFile, CacheService::CacheDataListFilePath());
  const engine::DataRoot root(data.path());
  root.CreateDirectories("cache");
  root.WriteAllBytes(listFile, olderBytes);

  // Printed when a round fails, so that the same sequence of delays can be set again.
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayMicros(0, 4000);
  int sawOlder = 0, sawNewer = 0;
  for (int round = 0; round < 80; ++round) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    // Forked before the test starts any thread, so the child may allocate freely.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      ::alarm(20);
      try {
        // Starting at the round number lets even rounds write the newer list first and odd rounds
        // the older one, so the kill does not always meet the same state.
        for (int i = round;; ++i) {
          root.WriteAllBytes(listFile, i % 2 == 0 ? newerBytes : olderBytes);
          // One byte for each finished write. The parent waits for the first, so at least one
          // whole write has ended before the kill.
          const char done = 'w';
          if (::write(ready[1], &done, 1) != 1) ::_exit(1);
        }
      } catch (const std::exception& e) {
        std::fprintf(stderr, "the writing child failed: %s\n", e.what());
        ::_exit(2);  // never back into the test runner
      }
    }
    ::close(ready[1]);
    // The parent has closed its own write end, so a child that dies early makes the read return 0
    // and fail the assertion, not block.
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1) << "the child wrote once";
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    // Shows that the kill ended the child, and not its own exit with code 1 or 2 or the alarm.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const std::string now = ReadFile(CacheService::CacheDataListFilePath());
    // Both comparisons cover the whole file, so a single missing or foreign byte counts as torn.
    const bool isOlder = now == std::string(olderBytes.begin(), olderBytes.end());
    const bool isNewer = now == std::string(newerBytes.begin(), newerBytes.end());
    ASSERT_TRUE(isOlder || isNewer) << "round " << round << " (seed " << seed << "): a torn list of " << now.size()
                                    << " bytes";
    (isOlder ? sawOlder : sawNewer) += 1;
  }
  // Both lists must have turned up over the 80 rounds; otherwise the kills would have tested only
  // one direction of the replacement.
  EXPECT_GT(sawOlder, 0);
  EXPECT_GT(sawNewer, 0);

  // The killed writes' temporaries: a start-up deletes them once they are old enough
  // that no write of another process can still be running.
  std::vector<fs::path> leftovers;
  for (const auto& entry : fs::directory_iterator(data.path() / "cache")) {
    if (entry.path().filename() != "cacheDataList.data") leftovers.push_back(entry.path());
  }
  ASSERT_FALSE(leftovers.empty()) << "no kill landed inside a write";
  // This leftover keeps its recent time and must survive the sweep, while the others are dated
  // back to twice the age limit and must go.
  const fs::path young = leftovers.front();
  for (const auto& path : leftovers) {
    if (path != young) fs::last_write_time(path, fs::file_time_type::clock::now() - hv::FileIO::kAbandonedWriteAge * 2);
  }
  // Looks like a temporary but has a different ending, so the sweep must leave it alone.
  std::ofstream(data.path() / "cache/.keep.tmp-notours") << "x";

  CacheService* cache = Restart();
  const size_t entries = cache->GetCacheDataList().MetaDataList.size();
  // Either list is valid, as the last kill decides which one is in place: 1 entry or 200.
  EXPECT_TRUE(entries == older.MetaDataList.size() || entries == newer.MetaDataList.size()) << entries;
  std::vector<std::string> kept{".keep.tmp-notours", young.filename().string(), "cacheDataList.data"};
  // The directory listing is compared in order, and the random part of the leftover's name makes
  // its place unknown beforehand.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(root.List("cache"), kept);
}

// A stored file costs one journal record, not a rewrite of the list file; the next start
// folds the journal into the list file and removes it.
TEST_F(CacheServiceTest, StoredFilesGoToTheJournalAndSurviveAReopen) {
  CacheService* cache = Restart();
  const std::string emptyList = ListText();
  // The time reveals a rewrite even when the content would come out the same.
  const auto listedAt = fs::last_write_time(CacheService::CacheDataListFilePath());
  Write(cache, Model("a.glb", 1, 10), "model a");
  Write(cache, Model("b.glb", 2, 20), "model b");
  EXPECT_EQ(ListText(), emptyList);
  EXPECT_EQ(fs::last_write_time(CacheService::CacheDataListFilePath()), listedAt);
  ASSERT_TRUE(fs::exists(CacheService::CacheJournalFilePath()));

  cache = Restart();
  EXPECT_FALSE(fs::exists(CacheService::CacheJournalFilePath()));
  ASSERT_EQ(cache->GetCacheDataList().MetaDataList.size(), 2u);
  EXPECT_EQ(cache->GetCacheDataList().MetaDataList[1]->Version, 2);
  EXPECT_NE(ListText().find("w/b.glb"), std::string::npos);
  // The journal is gone by now, so this start proves that the fold put both entries into the list
  // file.
  cache = Restart();  // and again from the list file alone
  ASSERT_EQ(cache->GetCacheDataList().MetaDataList.size(), 2u);
  auto read = cache->Read(cache->GetMetaDataByRemotePath("https://cdn.test/w/a.glb"));
  Finish(read);
  ASSERT_TRUE(read.Result().has_value());
  EXPECT_EQ(std::string(read.Result()->begin(), read.Result()->end()), "model a");
}

// A crash can tear the journal's last record: the start-up keeps the records before it,
// drops the torn one, and later records are read again after the fold.
TEST_F(CacheServiceTest, ATornLastJournalRecordIsDroppedAndTheEarlierOnesKept) {
  // One way of damaging the journal's last record; apply gets only the bytes of that record, never
  // those before it.
  struct Tear {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  // The header takes 12 bytes. Both cuts leave the length pointing past the end, and the flipped
  // byte keeps the length but breaks the hash. Cutting half the text of a 112-byte record leaves
  // 62 bytes.
  const std::vector<Tear> tears = {
      {"cut short", [](std::string& j) { j.resize(j.size() - 5); }},
      {"a flipped byte", [](std::string& j) { j[j.size() - 3] ^= 0x20; }},
      {"half its text", [](std::string& j) { j.resize(j.size() - (j.size() - 12) / 2); }},
  };
  for (const Tear& tear : tears) {
    SCOPED_TRACE(tear.what);
    // Each case begins without a journal, so the size measured after the first store is that of
    // a's record alone.
    fs::remove_all(data.path() / "cache");
    CacheService* cache = Restart();
    Write(cache, Model("a.glb", 1, 10), "model a");
    const auto sizeWithA = fs::file_size(CacheService::CacheJournalFilePath());
    Write(cache, Model("b.glb", 1, 20), "model b");
    std::string journal = ReadFile(CacheService::CacheJournalFilePath());
    ASSERT_GT(journal.size(), sizeWithA);
    // Everything from this offset on is b's record, as the journal only grows at its end.
    std::string last = journal.substr(sizeWithA);
    tear.apply(last);
    std::ofstream(CacheService::CacheJournalFilePath(), std::ios::binary | std::ios::trunc)
        << journal.substr(0, sizeWithA) << last;

    cache = Restart();
    ASSERT_EQ(cache->GetCacheDataList().MetaDataList.size(), 1u);
    EXPECT_EQ(cache->GetCacheDataList().MetaDataList[0]->RemotePath, "https://cdn.test/w/a.glb");
    EXPECT_FALSE(fs::exists(CacheService::CacheJournalFilePath()));
    // A torn tail left in the journal would hide this record, since reading stops there; that
    // c.glb survives the next restart shows that the tail was removed.
    Write(cache, Model("c.glb", 1, 30), "model c");
    cache = Restart();
    ASSERT_EQ(cache->GetCacheDataList().MetaDataList.size(), 2u);
    EXPECT_EQ(cache->GetCacheDataList().MetaDataList[1]->RemotePath, "https://cdn.test/w/c.glb");
  }
}

TEST_F(CacheServiceTest, OverlappingListWritesAllLandInCallOrder) {
  CacheService* cache = Restart();
  // All three are started before any is waited for, so their appends meet at the gate. The list
  // becomes a, then a, b, then b with the second version of a.
  auto first = cache->UpsertMetaData(Model("a.glb", 1, 1));
  auto second = cache->UpsertMetaData(Model("b.glb", 1, 2));
  auto third = cache->UpsertMetaData(Model("a.glb", 2, 3));
  Finish(first);
  Finish(second);
  Finish(third);
  Restart();  // the journal's records fold into the list file
  const std::string text = ListText();
  const std::string a = R"("RemotePath":"https://cdn.test/w/a.glb")";
  // The first and the last position agree only when the address appears once, so the older entry
  // of a.glb was replaced.
  EXPECT_EQ(text.find(a), text.rfind(a));
  EXPECT_LT(text.find("w/b.glb"), text.find(a));
  EXPECT_NE(text.find(R"({"Version":2,)"), std::string::npos);

  // The same at the file level: two list writes started together both land.
  hv::FileIO io;
  hv::CacheDataList one, two;
  one.MetaDataList.push_back(Model("one.glb", 1, 1));
  two.MetaDataList.push_back(Model("two.glb", 1, 1));
  const std::string path = data.path().generic_string() + "/cache/other.data";
  // Both writes go to the same path, and the one started second must decide the final content.
  auto w1 = io.WriteAsBinaryAsync(path, one);
  auto w2 = io.WriteAsBinaryAsync(path, two);
  Finish(w1);
  Finish(w2);
  const std::string bytes = ReadFile(path);
  EXPECT_NE(hv::StringRecordEnvelope::Unwrap(engine::AsBytes(bytes)).find("two.glb"), std::string::npos);
}

TEST_F(CacheServiceTest, ASecondWriteToAPathBeingWrittenIsDroppedAndNotListed) {
  CacheService* cache = Restart();
  auto first = cache->Write(BytesOf("v1"), Model("a.glb", 1, 1));
  // Starts while the first write to this path is still running. The file access reports it as not
  // written, so Write returns before the upsert and version 1 stays both listed and on disk.
  auto second = cache->Write(BytesOf("v2"), Model("a.glb", 2, 2));
  Finish(first);
  Finish(second);
  ASSERT_EQ(cache->GetCacheDataList().MetaDataList.size(), 1u);
  const auto entry = cache->GetCacheDataList().MetaDataList.front();
  EXPECT_EQ(entry->Version, 1);
  EXPECT_EQ(ReadFile(entry->LocalPath), "v1");
}

TEST_F(CacheServiceTest, RefusedLocalPathsAreNeitherWrittenNorReadNorDeleted) {
  CacheService* cache = Restart();
  auto climbing = Model("../../../../escape.glb", 1, 1);
  EXPECT_EQ(climbing->LocalPath, "");
  auto write = cache->Write(BytesOf("x"), climbing);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return write.IsCompleted(); }));
  EXPECT_EQ(write.Status(), engine::TaskStatus::Faulted);
  // The path begins with the data directory, but the first ".." only undoes "a" and the second
  // leaves the directory, so a mere prefix check would let it through.
  const auto outside = std::make_shared<hv::AvatarThumbnailMetaData>("https://cdn.test/t.png",
                                                                     data.path().generic_string() + "/a/../../t.png");
  auto outsideWrite = cache->Write(BytesOf("x"), outside);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return outsideWrite.IsCompleted(); }));
  EXPECT_EQ(outsideWrite.Status(), engine::TaskStatus::Faulted);
  EXPECT_TRUE(cache->GetCacheDataList().MetaDataList.empty());

  // An entry of a tampered list file pointing outside is no cache and is not deleted.
  engine::apptest::TempDir elsewhere;
  std::ofstream(elsewhere.path() / "keep.bin") << "keep";
  auto foreign = std::make_shared<hv::MetaData>("https://cdn.test/k", 0);
  foreign->LocalPath = (elsewhere.path() / "keep.bin").generic_string();
  // UpsertMetaData does not check the path, which lets the test list an entry that Write would
  // refuse.
  auto upsert = cache->UpsertMetaData(foreign);
  Finish(upsert);
  auto has = cache->HasCache("https://cdn.test/k");
  Finish(has);
  // The file does exist, so only the path check can make this false.
  EXPECT_FALSE(has.Result());
  // The entry leaves the list, but its file must stay because the path lies outside the data
  // directory.
  auto drop = cache->DeleteCache(foreign);
  Finish(drop);
  EXPECT_TRUE(fs::exists(elsewhere.path() / "keep.bin"));
  EXPECT_TRUE(cache->GetCacheDataList().MetaDataList.empty());
}

TEST_F(CacheServiceTest, AHitsTouchIsKeptInMemoryAndRidesOnTheNextListWrite) {
  CacheService* cache = Restart();
  const auto a = Model("a.glb", 1, 100);
  Write(cache, a, "a");
  const std::string listed = ListText();
  const auto listedAt = fs::last_write_time(CacheService::CacheDataListFilePath());

  // 100 equals the stored timestamp and returns at once; 150 changes the entry and only remembers
  // its address, since the last record is less than 30 seconds old.
  for (int32_t touch : {100, 150}) {  // unchanged, then changed: neither rewrites the list
    auto t = cache->UpdateTimestamp(cache->GetMetaDataByRemotePath(a->RemotePath), touch);
    Finish(t);
  }
  EXPECT_EQ(cache->GetMetaDataByRemotePath(a->RemotePath)->Timestamp, 150);
  EXPECT_EQ(ListText(), listed);
  EXPECT_EQ(fs::last_write_time(CacheService::CacheDataListFilePath()), listedAt);

  // The record written for b also carries a's touch, which is how 150 reaches the disk without a
  // write of its own.
  Write(cache, Model("b.glb", 1, 160), "b");
  cache = Restart();
  EXPECT_EQ(cache->GetMetaDataByRemotePath(a->RemotePath)->Timestamp, 150);
}

TEST_F(CacheServiceTest, EvictionKeepsTheThirtyMostRecentlyUsedModelsAndNoOtherKind) {
  CacheService* cache = Restart();
  // Ten thumbnails, which the eviction must neither count nor delete.
  for (int i = 0; i < 10; ++i) {
    Write(cache, std::make_shared<hv::AvatarThumbnailMetaData>(
                     "https://cdn.test/t" + std::to_string(i), data.path().generic_string() + "/thumbs/" + std::to_string(i)),
          "t");
  }
  // Timestamps fall from 1000 to 971 as the list grows, so list order is the reverse of age and an
  // eviction by position would pick the wrong entries.
  for (int i = 0; i < 30; ++i) Write(cache, Model(std::to_string(i) + ".glb", 1, 1000 - i), "m");
  auto none = hv::CacheServiceExtensions::DeleteOldModelData(cache);
  Finish(none);
  EXPECT_EQ(hv::CacheServiceExtensions::GetModelMetaDataArray(*cache).size(), 30u);

  // Written last but with the oldest timestamps, 970 to 966, so exactly these five must go.
  for (int i = 30; i < 35; ++i) Write(cache, Model(std::to_string(i) + ".glb", 1, 1000 - i), "m");
  auto evict = hv::CacheServiceExtensions::DeleteOldModelData(cache);
  Finish(evict);
  const auto models = hv::CacheServiceExtensions::GetModelMetaDataArray(*cache);
  ASSERT_EQ(models.size(), 30u);
  for (const auto& m : models) EXPECT_GE(m->Timestamp, 1000 - 29) << m->RemotePath;
  for (int i = 30; i < 35; ++i) {
    EXPECT_FALSE(fs::exists(data.path() / "cache/model/https/cdn.test/w" / (std::to_string(i) + ".glb")));
  }
  // The 30 models kept and the 10 thumbnails.
  EXPECT_EQ(cache->GetCacheDataList().MetaDataList.size(), 40u);

  // Each deletion rewrites the list file and drops the journal, so no evicted entry comes back
  // through a replay.
  cache = Restart();  // the eviction reached the list file
  EXPECT_EQ(hv::CacheServiceExtensions::GetModelMetaDataArray(*cache).size(), 30u);
}

}  // namespace
