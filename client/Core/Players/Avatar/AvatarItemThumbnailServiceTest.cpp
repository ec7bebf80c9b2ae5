/*
 * Runs the item and thumbnail services against the content server of the shared fixture and judges
 * them by three traces: the objects or sprites returned, the requests the server logged, and the
 * live instance and texture counts. Tests that rewrite a master file call Initialize on the master
 * data service afterwards, since a collection that is already cached would hide the new content.
 */
#include "Core/Players/Avatar/AvatarDebugService.h"
#include "Core/Players/Avatar/AvatarItemService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Core/Exception.h"
#include "engine/Render/Texture.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

class AvatarItemThumbnailServiceTest : public testing::AvatarContentFixture {
 protected:
  // The base SetUp runs first because the services are looked up right after it. Without a loaded
  // catalog the item service finds no key, and LoadItem would give null.
  void SetUp() override {
    AvatarContentFixture::SetUp();
    // Items do not fetch the catalog themselves: the start-up scene has loaded it.
    ASSERT_TRUE(Await(ServiceLocator::Get<AvatarSkinService>()->TryAddContentCatalog()));
  }
  AvatarItemService& Items() { return *ServiceLocator::Get<AvatarItemService>(); }
  AvatarThumbnailService& Thumbnails() { return *ServiceLocator::Get<AvatarThumbnailService>(); }
  // Takes the bare custom id: "item-a" becomes "common::item::Item::item-a", whose collection
  // "item" is read from avatar/master/item.json.
  engine::SceneObject* LoadItem(const std::string& id, int index) {
    return Await(Items().LoadItemAsync("common::item::Item::" + id, {}, index));
  }
  std::shared_ptr<engine::Sprite> Thumbnail(const std::string& address, const std::string& size) {
    return Await(Thumbnails().LoadThumbnailAsync(address, size, {}));
  }
};

// The band has two attach settings, so indexes 0 and 1 must give two separate objects, each with
// an instance of its own in the store.
TEST_F(AvatarItemThumbnailServiceTest, ItemsMakeTheModelOfTheAskedAttachSetting) {
  const int texturesBefore = engine::Texture::LiveCount();
  engine::SceneObject* left = LoadItem("item-sample_band", 0);
  engine::SceneObject* right = LoadItem("item-sample_band", 1);
  engine::SceneObject* hat = LoadItem("item-sample_hat", 0);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  ASSERT_NE(hat, nullptr);
  EXPECT_NE(left, right);
  EXPECT_TRUE(right->IsActiveSelf());
  EXPECT_EQ(right->transform().parent(), nullptr);
  EXPECT_EQ(ServiceLocator::Get<AvatarModelStore>()->InstanceCount(), 3u);
  for (auto* item : {left, right, hat}) EXPECT_TRUE(Items().ReleaseItem(item));
  // The first release removed the hat from the store, so a second one must report false.
  EXPECT_FALSE(Items().ReleaseItem(hat));
  // The texture count is compared after two more frames, which leaves room for cleanup that does
  // not end within the release call.
  engine::testing::RunFrames(2);
  EXPECT_EQ(engine::Texture::LiveCount(), texturesBefore);
}

TEST_F(AvatarItemThumbnailServiceTest, MissingEntriesFailAndUnknownOrUnsafeKeysDoNotLoad) {
  // An entry without that attach setting, or no entry at all: errors.
  EXPECT_THROW(LoadItem("item-sample_hat", 1), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(LoadItem("item-not_there", 0), engine::NotFoundException);
  // A key the catalog does not know: none, and the catalog is not fetched again.
  const std::string catalog = "avatar/vandu-aas/dev/Android/catalog_v0.0.1.json";
  // Counted here and compared again after the failed lookup, so requests made by the fixture's
  // set-up do not matter.
  const int catalogGets = CountRequests("GET", catalog);
  // "item-gone" has a well-formed key that the catalog lacks and gives null; "item-evil" fails the
  // path check, which comes before the catalog is asked, and throws.
  WriteContent("avatar/master/item.json", R"({"collection_id":"item","collection_name":"common","avatars":[
      {"id":"item-gone","type":2,"attach_settings":[{"bone":"Head","file_path":"avatar/common/item/gone"}]},
      {"id":"item-evil","type":2,"attach_settings":[{"bone":"Head","file_path":"../../etc/passwd"}]}]})");
  // The loads above cached the "item" collection; without this the rewritten file would not be
  // read.
  ServiceLocator::Get<AvatarMasterDataService>()->Initialize();
  EXPECT_EQ(LoadItem("item-gone", 0), nullptr);
  EXPECT_EQ(CountRequests("GET", catalog), catalogGets);
  EXPECT_THROW(LoadItem("item-evil", 0), engine::FormatException);
}

TEST_F(AvatarItemThumbnailServiceTest, ACancelledItemLoadLeavesNoInstance) {
  const int texturesBefore = engine::Texture::LiveCount();
  // Cancel after 0, 1, 2, ... frames until a load finishes first.
  bool completed = false;
  // Each pass cancels one frame later than the last, so the cut falls at successive points of the
  // load: master data, model, instantiation. The limit of 400 keeps a load that does not finish
  // from looping forever.
  for (int frames = 0; frames < 400 && !completed; ++frames) {
    SCOPED_TRACE(frames);
    engine::CancellationTokenSource cancel;
    auto loading = Items().LoadItemAsync("common::item::Item::item-sample_backpack", cancel.Token(), 0);
    for (int i = 0; i < frames && !loading.IsCompleted(); ++i) engine::testing::RunFrames(1);
    // The load beat the cancellation, so there is no later point left to cut. The model is
    // released here because this pass made a real one.
    if (loading.IsCompleted()) {
      completed = true;
      ASSERT_NE(loading.Result(), nullptr);
      EXPECT_TRUE(Items().ReleaseItem(loading.Result()));
      break;
    }
    cancel.Cancel();
    // The load may need further frames to unwind after Cancel, and its result can be read only
    // once it has completed.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return loading.IsCompleted(); }));
    EXPECT_THROW(loading.Result(), engine::OperationCanceledException);
    engine::testing::RunFrames(2);
    EXPECT_EQ(ServiceLocator::Get<AvatarModelStore>()->InstanceCount(), 0u);
    EXPECT_EQ(engine::Texture::LiveCount(), texturesBefore);
  }
  // Fails if the passes ran out before a load got through, in which case the late stages were not
  // covered.
  EXPECT_TRUE(completed);
}

TEST_F(AvatarItemThumbnailServiceTest, ThumbnailsComeInTheAskedSizeFromTheRightStorage) {
  // The overload without a size asks for 256, as the request count below shows.
  const auto small = Await(Thumbnails().LoadThumbnailAsync("common::skin::Skin::avatar-sample_vrm0", {}));
  const auto large = Thumbnail("common::item::Item::item-sample_hat", "512");
  ASSERT_NE(small, nullptr);
  ASSERT_NE(large, nullptr);
  EXPECT_EQ(CountRequests("GET", "avatar/thumbnail/avatar-sample_vrm0_256.png"), 1);
  EXPECT_EQ(CountRequests("GET", "avatar/thumbnail/item-sample_hat_512.png"), 1);
  for (const auto& sprite : {small, large}) {
    ASSERT_NE(sprite->texture(), nullptr);
    EXPECT_GT(sprite->texture()->width(), 2);  // the image, not the 2x2 it was made as
    // The sprite must cover the full width of the decoded image, so its rect has to be taken after
    // the texture got its final size.
    EXPECT_EQ(sprite->rect().width, static_cast<float>(sprite->texture()->width()));
    EXPECT_EQ(sprite->pivot().x, 0.f);
    EXPECT_EQ(sprite->pivot().y, 0.f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.f);
  }
  // The second time the file cache answers.
  ASSERT_NE(Thumbnail("common::item::Item::item-sample_hat", "512"), nullptr);
  EXPECT_LE(CountRequests("GET", "avatar/thumbnail/item-sample_hat_512.png"), 2);

  // An uploaded avatar's icon lies in the user-resource storage and has one size.
  const auto icon = engine::Texture2D::Create(3, 5)->EncodeToPNG();
  WriteContent("user/avatars/res/upload-3/origin/icon.png", std::string(icon.begin(), icon.end()));
  // The size "512" has no effect here: the icon path of an uploaded avatar has no place for it.
  const auto uploaded = Thumbnail("upload-3::upload-3::Skin::upload-3", "512");
  ASSERT_NE(uploaded, nullptr);
  EXPECT_EQ(uploaded->texture()->width(), 3);
  EXPECT_EQ(CountRequests("GET", "user/avatars/res/upload-3/origin/icon.png"), 1);
}

TEST_F(AvatarItemThumbnailServiceTest, MissingThumbnailsAndBadRequests) {
  // A file the server does not have: a white picture and a diagnostic.
  std::filesystem::remove(ContentDir() / "avatar/thumbnail/item-sample_band_256.png");
  const auto white = Thumbnail("common::item::Item::item-sample_band", "256");
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->texture()->GetPixel32(0, 0).r, 255);
  // Log appends at the end, so back() is the newest diagnostic.
  const auto& logs = ServiceLocator::Get<AvatarDebugService>()->Logs();
  ASSERT_FALSE(logs.empty());
  // Just the start is compared, so text after the file name may vary.
  EXPECT_TRUE(logs.back().starts_with("Thumbnail: Image not found. url=" + Server().BaseUrl() +
                                      "/content/avatar/thumbnail/item-sample_band_256.png"));
  // An entry missing from loaded master data: an error.
  EXPECT_THROW(Thumbnail("common::item::Item::item-not_there", "256"), engine::NotFoundException);
  // Sizes and paths that would leave the storage or the cache.
  for (const std::string& size : std::vector<std::string>{"../../x", "a/b", "%2e%2e", ""}) {
    SCOPED_TRACE(size);
    EXPECT_THROW(Thumbnail("common::item::Item::item-sample_hat", size), engine::FormatException);
  }
  // This time the climbing path comes from the master data and the requested size is harmless, so
  // the finished path has to be checked as well as the size.
  WriteContent("avatar/master/item.json",
               R"({"collection_id":"item","avatars":[{"id":"i","type":2,"thum_path":"../../../outside_{0}.png"}]})");
  ServiceLocator::Get<AvatarMasterDataService>()->Initialize();
  EXPECT_THROW(Thumbnail("common::item::Item::i", "256"), engine::FormatException);
  // No master data before the storages are known: none.
  ForgetStorages();
  // The master data service tests for a missing storage prefix before it looks in its cache, so
  // the collection cached just above does not help.
  EXPECT_EQ(Thumbnail("common::item::Item::item-sample_hat", "256"), nullptr);
}

TEST_F(AvatarItemThumbnailServiceTest, ACancelledThumbnailIsNoneAndDownloadsNothing) {
  const std::string hat = "common::item::Item::item-sample_hat";
  engine::CancellationTokenSource cancel;
  cancel.Cancel();
  // Before its master data (the load is cut) and after it (already loaded).
  EXPECT_EQ(Await(Thumbnails().LoadThumbnailAsync(hat, "256", cancel.Token())), nullptr);
  // Fills the cache using a token that is not cancelled. A cache hit does not look at the token,
  // so the next request gets its record and must notice the cancellation at the image stage.
  ASSERT_NE(Await(ServiceLocator::Get<AvatarMasterDataService>()->LoadMasterDataByAddressAsync(hat, {})), nullptr);
  EXPECT_EQ(Await(Thumbnails().LoadThumbnailAsync(hat, "256", cancel.Token())), nullptr);
  // Gives a download that was started by mistake a few frames to reach the server's log.
  engine::testing::RunFrames(3);
  EXPECT_EQ(CountRequests("GET", "avatar/thumbnail/"), 0);
}

}  // namespace
}  // namespace hv
