/*
 * Checks the master data service mainly through the server's request log: how many HEAD and GET
 * requests a sequence of loads causes shows what was shared, cached, retried or refused. Comparing
 * the returned pointers tells a cached record from a new one. Several tests also look at the
 * loading flag after a failure, because a flag left set would block the next collection load.
 */
#include "Core/Players/Avatar/AvatarMasterDataService.h"

#include "Core/Players/Avatar/AvatarTestSupport.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

class AvatarMasterDataServiceTest : public testing::AvatarContentFixture {
 protected:
  AvatarMasterDataService& Masters() { return *ServiceLocator::Get<AvatarMasterDataService>(); }
  std::shared_ptr<AvatarMasterData> Load(const std::string& collectionId) {
    return Await(Masters().LoadMasterDataByCollectionInfoAsync(collectionId, {}));
  }
};

// Both tasks are started before either is awaited. The second finds the loading flag set, waits,
// and then takes the record the first one stored, hence the equal pointers.
TEST_F(AvatarMasterDataServiceTest, RequestsOfOneFrameShareOneExistenceCheckAndOneDownload) {
  auto first = Masters().LoadMasterDataByCollectionInfoAsync("skin", {});
  auto second = Masters().LoadMasterDataByAddressAsync("common::skin::Skin::avatar-sample_vrm0", {});
  const auto a = Await(std::move(first));
  const auto b = Await(std::move(second));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  // Matched up to "timestamp=", since the value after it depends on the clock.
  EXPECT_EQ(CountRequests("HEAD", "avatar/master/skin.json?timestamp="), 1);
  EXPECT_EQ(CountRequests("GET", "avatar/master/skin.json?timestamp="), 1);
  EXPECT_FALSE(a->isUserResource);
  // Init sorted the entries: every sample skin, no items.
  EXPECT_EQ(a->skins.size(), 4u);
  EXPECT_TRUE(a->items.empty());
  ASSERT_NE(a->GetSkinData("avatar-sample_vrm1"), nullptr);
  EXPECT_EQ(a->GetSkinData("avatar-sample_vrm1")->file_path, "avatar/common/skin/avatar-sample_vrm1");
  EXPECT_FALSE(Masters().IsLoadingMasterData());
}

TEST_F(AvatarMasterDataServiceTest, ACollectionWithoutMasterFileIsAnUploadedAvatarAskedAboutEveryTime) {
  const auto first = Load("upload-7");
  const auto second = Load("upload-7");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // The first record is still held here, so a new one cannot reuse its address and unequal
  // pointers prove a second record.
  EXPECT_NE(first, second);
  EXPECT_EQ(CountRequests("HEAD", "avatar/master/upload-7.json"), 2);
  // The existence check already answered no, so the file itself is not requested.
  EXPECT_EQ(CountRequests("GET", "avatar/master/upload-7.json"), 0);
  EXPECT_TRUE(first->isUserResource);
  ASSERT_EQ(first->skins.size(), 1u);
  // Both paths are derived from the collection id alone, as no master file supplied them.
  EXPECT_EQ(first->skins[0].file_path, "avatar/default/skin/upload-7.aas");
  EXPECT_EQ(first->skins[0].thum_path, "avatars/res/upload-7/origin/icon.png");
}

TEST_F(AvatarMasterDataServiceTest, BeforeTheStoragesAreKnownNothingIsAskedOrCached) {
  ForgetStorages();
  EXPECT_EQ(Load("item"), nullptr);
  EXPECT_EQ(Await(Masters().LoadSkinGroupDataAsync()), nullptr);
  // The missing storage prefix ends both loads before the network is used, so not even a HEAD is
  // logged.
  EXPECT_TRUE(Server().Requests().Entries().empty());
  ApplyStorages();
  // The same id as above: the earlier null was not stored, so this request does a real load.
  const auto items = Load("item");
  ASSERT_NE(items, nullptr);
  ASSERT_NE(items->GetItemData("item-sample_band"), nullptr);
  EXPECT_EQ(items->GetItemData("item-sample_band")->attach_settings.size(), 2u);
}

TEST_F(AvatarMasterDataServiceTest, AFailedDownloadIsNotRememberedTheNextRequestTriesAgain) {
  // Big enough that the transfer cannot end while no frame reads it: the server is
  // stopped under the download, which then fails as a connection error.
  const std::string master = R"({"collection_id":"item","collection_name":"common","avatars":[]})";
  // 16 * 1024 * 1024 is 16,777,216 spaces. Trailing whitespace keeps the JSON valid, so the
  // failure can come only from the broken connection.
  WriteContent("avatar/master/item.json", master + std::string(16 * 1024 * 1024, ' '));
  auto loading = Masters().LoadMasterDataByCollectionInfoAsync("item", {});
  // Waits until the GET is logged, so that the server stops during the download and not during the
  // existence check.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return CountRequests("GET", "avatar/master/item.json") == 1; }));
  StopServer();
  EXPECT_EQ(Await(std::move(loading)), nullptr);
  EXPECT_FALSE(Masters().IsLoadingMasterData());

  RestartServer();  // with a request log of its own
  WriteContent("avatar/master/item.json", master);
  const auto again = Load("item");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->collection_id, "item");
  EXPECT_EQ(CountRequests("GET", "avatar/master/item.json"), 1);
  // The same pointer and an unchanged GET count show that the successful retry was cached.
  EXPECT_EQ(Load("item"), again);  // and from then on it is kept
  EXPECT_EQ(CountRequests("GET", "avatar/master/item.json"), 1);
}

TEST_F(AvatarMasterDataServiceTest, AMasterFileThatDoesNotParseFailsAndIsNotCached) {
  // Cut off inside the array, so the download succeeds and the parser fails.
  WriteContent("avatar/master/item.json", "{\"avatars\": [");
  EXPECT_THROW(Load("item"), engine::FormatException);
  // The exception left the load early; the guard object must still have cleared the flag.
  EXPECT_FALSE(Masters().IsLoadingMasterData());
  WriteContent("avatar/master/item.json", R"({"collection_id":"item","avatars":[]})");
  // Succeeds without a call to Initialize, which shows that the failed parse left nothing in the
  // cache.
  ASSERT_NE(Load("item"), nullptr);
}

TEST_F(AvatarMasterDataServiceTest, HostileCollectionIdsAreRefusedBeforeAnyRequest) {
  // Covers climbing, separators, escapes, the empty id, a query, and 300 characters, which is
  // beyond the 128 an id may have.
  for (const std::string& id : std::vector<std::string>{"../x", "a/b", "%2e%2e", "", "..", std::string(300, 'a'), "a\\b", "skin.json?x=1"}) {
    SCOPED_TRACE(id);
    EXPECT_THROW(Load(id), engine::FormatException);
  }
  // This text has no collection id to extract, so it fails in the address step with a different
  // exception type.
  EXPECT_THROW(Await(Masters().LoadMasterDataByAddressAsync("not-an-address", {})), engine::ArgumentException);
  EXPECT_TRUE(Server().Requests().Entries().empty());
  EXPECT_FALSE(Masters().IsLoadingMasterData());
}

TEST_F(AvatarMasterDataServiceTest, AWaitingRequestCancelledGivesNoneAndTheLoadGoesOn) {
  auto first = Masters().LoadMasterDataByCollectionInfoAsync("skin", {});
  engine::CancellationTokenSource cancel;
  // Has to start while the first load runs, so that it is still waiting on the flag when its token
  // is cancelled. The first load has a separate token and must not be affected.
  auto second = Masters().LoadMasterDataByCollectionInfoAsync("skin", cancel.Token());
  cancel.Cancel();
  EXPECT_EQ(Await(std::move(second)), nullptr);
  EXPECT_NE(Await(std::move(first)), nullptr);
}

TEST_F(AvatarMasterDataServiceTest, SkinGroupsAreKeptOnceLoadedAndRetriedAfterAFailure) {
  const std::string path = "avatar/master/skin_group.json";
  const std::string groups = R"({"skin_groups":[{"skins":["avatar-sample_vrm0","avatar-sample_vrm1"]}]})";
  // With the file gone the first call fails and returns null, which must not be cached.
  std::filesystem::remove(ContentDir() / path);
  EXPECT_EQ(Await(Masters().LoadSkinGroupDataAsync()), nullptr);
  WriteContent(path, groups);
  const auto loaded = Await(Masters().LoadSkinGroupDataAsync());
  ASSERT_NE(loaded, nullptr);
  ASSERT_NE(loaded->GetSkinGroupByCustomId("avatar-sample_vrm1"), nullptr);
  EXPECT_EQ(Await(Masters().LoadSkinGroupDataAsync()), loaded);
  // One GET for the missing file and one for the restored file; the third call was answered from
  // the cache.
  EXPECT_EQ(CountRequests("GET", path + "?timestamp="), 2);

  Masters().Initialize();
  // The old groups are still held, so a different pointer means they were loaded anew after
  // Initialize.
  EXPECT_NE(Await(Masters().LoadSkinGroupDataAsync()), loaded);
  EXPECT_EQ(CountRequests("GET", path), 3);
}

}  // namespace
}  // namespace hv
