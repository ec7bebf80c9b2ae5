/*
 * Checks the cache records from address to list file: how model addresses become local paths,
 * which paths are refused, how versions and the time suffix behave, and how the entry list is read
 * and written. The path tests share a fixture that moves the application's data directory to a
 * temporary one, because the expected paths are built from it.
 */
#include "Core/Records/Cache/CacheLocalPath.h"
#include "Core/Records/Cache/CacheDataList.h"
#include "Core/Records/Cache/Constants.h"
#include "Core/Records/Cache/MetaData.h"
#include "Core/Records/Cache/ModelMetaData.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

class CacheRecordsTest : public ::testing::Test {
 protected:
  // The data directory is process-wide state, so it must be set before a test builds a
  // ModelMetaData, whose constructor already computes the path.
  void SetUp() override { engine::Application::Instance().SetPersistentDataPath(data.path()); }
  std::string Base() const { return hv::Cache::Constants::BaseDirectory(); }
  engine::apptest::TempDir data;
};

TEST_F(CacheRecordsTest, ModelPathsNameSchemeHostAndPortAsFoldersBelowTheCache) {
  EXPECT_EQ(Base(), data.path().generic_string() + "/cache");
  struct Case {
    const char* remote;
    std::string local;
  };
  // The cases cover a dropped query and fragment, a kept port 8080 that loses its colon, a dropped
  // default port 443, escapes such as %20 left undecoded, and a file directly below the host.
  for (const Case& c : {
           Case{"https://cdn.test/worlds/w1/scene.glb?v=3", "/model/https//cdn.test/worlds/w1/scene.glb"},
           Case{"http://cdn.test:8080/a/b.glb", "/model/http//cdn.test8080/a/b.glb"},
           Case{"https://cdn.test:443/a/b.glb#top", "/model/https//cdn.test/a/b.glb"},
           Case{"https://cdn.test/a%20b/c%20d.glb", "/model/https//cdn.test/a%20b/c%20d.glb"},
           Case{"https://cdn.test/top.glb", "/model/https//cdn.test/top.glb"},
       }) {
    hv::ModelMetaData model(c.remote, 7, 100);
    EXPECT_EQ(model.LocalPath, Base() + c.local) << c.remote;
    EXPECT_EQ(model.Version, 7);
    EXPECT_EQ(model.Timestamp, 100);
    EXPECT_EQ(model.Type, "ModelMetaData");
  }
}

TEST_F(CacheRecordsTest, ServerPathsThatCouldLeaveTheirFolderAreRefused) {
  // Besides climbing segments, plain or encoded in either letter case, this covers addresses with
  // no file name, no path or no scheme, and an encoded NUL.
  for (const char* remote : {"https://cdn.test/a/../../../etc/passwd", "https://cdn.test/a/./b.glb",
                             "https://cdn.test/a/%2e%2e/b.glb", "https://cdn.test/a/%2E./b.glb",
                             "https://cdn.test/a%2Fb/c.glb", "https://cdn.test/a%5cb/c.glb",
                             "https://cdn.test/a\\b/c.glb", "https://cdn.test/a/", "https://cdn.test",
                             "not an address", "https://cdn.test/a/b.glb%00.png"}) {
    EXPECT_EQ(hv::ModelMetaData(remote, 1, 1).LocalPath, "") << remote;
  }
  const std::string root = data.path().generic_string();
  struct Case {
    std::string local;
    bool insideCache, allowed;
  };
  // The same thumbnail path passes below the data directory but fails when the cache folder is
  // required. The root itself and a sibling whose name merely starts with the root's text are
  // refused.
  for (const Case& c : {Case{root + "/thumbs/a.png", false, true}, Case{root + "/thumbs/a.png", true, false},
                        Case{root + "/cache/model/x.glb", true, true}, Case{root + "/cache/../x.glb", true, false},
                        Case{root + "/thumbs/..", false, false}, Case{root, false, false},
                        Case{root + "x/a.png", false, false}, Case{"/etc/passwd", false, false},
                        Case{"thumbs/a.png", false, false}, Case{"", false, false},
                        Case{root + "/a%2F..%2Fb", false, false}}) {
    EXPECT_EQ(hv::CacheLocalPath::IsAllowed(c.local, c.insideCache), c.allowed) << c.local;
  }
}

TEST(MetaDataTest, TheCacheBusterAppendsLocalTimeExceptToBlobAddresses) {
  hv::MetaData blob("blob:https://x/1", 0);
  EXPECT_EQ(blob.RemotePathWithCacheBuster(), "blob:https://x/1");
  hv::MetaData remote("https://x/a.glb", 0);
  // The suffix is fourteen digits, a year starting with 20 and twelve more; the pattern avoids
  // depending on the clock.
  EXPECT_TRUE(std::regex_match(remote.RemotePathWithCacheBuster(), std::regex(R"(https://x/a\.glb\?hoge=20\d{12})")));
  // Different addresses with equal versions match, while the same address with another version
  // does not.
  EXPECT_TRUE(hv::MetaData("a", 3).IsValid(hv::MetaData("b", 3)));
  EXPECT_FALSE(hv::MetaData("a", 3).IsValid(hv::MetaData("a", 4)));
}

// The second entry has an unknown kind, a null path and an extra key; the third has a number as
// its kind. Both must load as plain entries.
TEST(CacheDataListTest, TheListFileTextReadsBackIntoItsEntryKinds) {
  hv::CacheDataList list;
  list.FromJsonOverride(
      R"({"MetaDataList":[{"Version":5,"LocalPath":"/p/a","RemotePath":"https://x/a","Timestamp":9,"Type":"ModelMetaData"},)"
      R"({"Version":0,"LocalPath":null,"RemotePath":"https://x/b","Timestamp":1,"Type":"SubModelsMasterData","Extra":1},)"
      R"({"Version":0,"LocalPath":"","RemotePath":"https://x/c","Timestamp":2,"Type":7}]})");
  ASSERT_EQ(list.MetaDataList.size(), 3u);
  EXPECT_NE(dynamic_cast<hv::ModelMetaData*>(list.MetaDataList[0].get()), nullptr);
  EXPECT_EQ(list.MetaDataList[0]->Version, 5);
  EXPECT_EQ(list.MetaDataList[0]->Timestamp, 9);
  EXPECT_EQ(list.MetaDataList[0]->LocalPath, "/p/a");
  EXPECT_EQ(list.MetaDataList[1]->Type, "SubModelsMasterData");
  EXPECT_EQ(list.MetaDataList[1]->LocalPath, "");
  EXPECT_EQ(list.MetaDataList[2]->Type, "");
  // Writing back is not byte for byte: null and the numeric kind come out as empty strings, and
  // "Extra" is gone.
  EXPECT_EQ(engine::RecordJson::ToJson(list),
            R"({"MetaDataList":[{"Version":5,"LocalPath":"/p/a","RemotePath":"https://x/a","Timestamp":9,"Type":"ModelMetaData"},)"
            R"({"Version":0,"LocalPath":"","RemotePath":"https://x/b","Timestamp":1,"Type":"SubModelsMasterData"},)"
            R"({"Version":0,"LocalPath":"","RemotePath":"https://x/c","Timestamp":2,"Type":""}]})");

  // The first entry lacks "Timestamp". 18446744073709551615 is an integer to the parser but lies
  // above INT64_MAX, while 8e123 and 1.5 are read as floating point.
  for (const char* bad : {R"({"MetaDataList":[{"Version":5,"LocalPath":"","RemotePath":"r","Type":""}]})",
                          // Numbers no 64-bit integer can hold, or no whole number at all.
                          R"({"MetaDataList":[{"Version":8e123,"LocalPath":"","RemotePath":"r","Timestamp":1,"Type":""}]})",
                          R"({"MetaDataList":[{"Version":1,"LocalPath":"","RemotePath":"r","Timestamp":18446744073709551615,"Type":""}]})",
                          R"({"MetaDataList":[{"Version":1.5,"LocalPath":"","RemotePath":"r","Timestamp":1,"Type":""}]})",
                          R"({"Other":[]})", "not json"}) {
    hv::CacheDataList again;
    // Any exception type is accepted, because a missing key raises the JSON library's error and
    // other faults a FormatException.
    EXPECT_ANY_THROW(again.FromJsonOverride(bad)) << bad;
  }
  hv::CacheDataList empty;
  EXPECT_EQ(engine::RecordJson::ToJson(empty), R"({"MetaDataList":[]})");
}

}  // namespace
