/*
 * Drives the area master data service against a local development server: the tests put content in
 * place, apply world information, ask for the record and read the server's request log to see what
 * was downloaded. The world information must be there before a fetch, because the download folder
 * comes from it. Entering the world clears the log, so the counts of content requests start at
 * nought and add up over the calls of a test until it is cleared again. The service comes from the
 * locator, and the record it keeps lasts from one call to the next within a test.
 */
#include "Core/World/WorldBindings.h"
#include "Core/World/Area/AreaMasterDataService.h"

#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/Services/User/SessionTestSupport.h"

#include "engine/Core/Exception.h"
#include "engine/Data/Gzip.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace hv {
namespace {

// A second later at every reading, so that a stamp taken once for all four files
// would show as four equal stamps.
class SteppingClock final : public ILocalUnixClock {
 public:
  // The first reading is the base itself and each later one is 1000 ms more. A smaller step could
  // stay within one second, the finest unit of the stamp, and give equal stamps.
  int64_t NowUnixMilliseconds() override { return 1'767'225'600'000 + 1000 * readings_++; }

 private:
  int64_t readings_ = 0;
};

const std::string kMaster = "/content/worlds/novim-skyland/master/";

class AreaMasterDataServiceTest : public testing::SessionFixture {
 protected:
  AreaMasterDataServiceTest() : SessionFixture(hv::BindWorldServices) {}
  void SetUp() override {
    SessionFixture::SetUp();
    // The service receives its clock through its constructor, so this one must be in the locator
    // before a test first asks for the service.
    ServiceLocator::Add<ILocalUnixClock>(new SteppingClock());
  }

  // The development server's world information, whose folder is its own content.
  void EnterWorld() {
    Await(AreaInformationService::GetWorldInfo("novim-skyland"));
    ASSERT_EQ(AreaInformationService::CurrentWorldInfo()->info().worlddir(),
              Server().BaseUrl() + "/content/worlds/novim-skyland");
    Server().Requests().Clear();
  }

  std::shared_ptr<AreaMasterData> Fetch(std::string areaName = "novim-skyland") {
    // With false a kept record is not returned, though a whole result still takes its place.
    return Await(ServiceLocator::Get<IAreaMasterDataService>()->GetAreaMasterData(std::move(areaName), false));
  }

  std::vector<std::string> ContentTargets() {
    std::vector<std::string> targets;
    for (const auto& request : Server().Requests().Entries()) {
      // Only content downloads count; other calls to the server stay out of the numbers the tests
      // expect.
      if (request.target.starts_with("/content/")) targets.push_back(request.target);
    }
    return targets;
  }

  void WriteMaster(const std::string& file, std::string_view text) {
    WriteContent("worlds/novim-skyland/master/" + file, text);
  }
};

TEST_F(AreaMasterDataServiceTest, FetchesTheFourFilesInOrderEachWithAStampOfItsOwn) {
  GenerateSampleContent();
  EnterWorld();
  const auto master = Fetch();
  ASSERT_NE(master, nullptr);

  const std::vector<std::string> targets = ContentTargets();
  ASSERT_EQ(targets.size(), 4u);
  // Written out rather than read from kMasterFiles, so a changed name or order there fails the
  // test.
  const char* files[] = {"screen.json", "environment.json", "field.json", "field_option.json"};
  const std::regex stamped(R"(.*\?hoge=(\d{14})$)");
  std::set<std::string> stamps;
  for (std::size_t i = 0; i < targets.size(); ++i) {
    EXPECT_TRUE(targets[i].starts_with(kMaster + files[i] + "?hoge=")) << targets[i];
    std::smatch match;
    ASSERT_TRUE(std::regex_match(targets[i], match, stamped)) << targets[i];
    stamps.insert(match[1]);
  }
  // The set drops equal stamps: one stamp shared by the four requests would leave a size of 1.
  EXPECT_EQ(stamps.size(), 4u) << "each file takes the time anew";

  EXPECT_NE(master->screenMasterData, nullptr);
  EXPECT_NE(master->environmentMasterData, nullptr);
  EXPECT_NE(master->field_settings, nullptr);
  EXPECT_NE(master->optionMasterData, nullptr);
  // None of the four files fills this part, so it is null even in a whole record.
  EXPECT_EQ(master->nftMasterData, nullptr);
  EXPECT_EQ(master->worldInfo->worldid(), "novim-skyland");
}

TEST_F(AreaMasterDataServiceTest, AnEarlierCopyIsTheLastWholeRecordOfTheSameAreaAndWorldInformation) {
  GenerateSampleContent();
  EnterWorld();
  auto* service = ServiceLocator::Get<IAreaMasterDataService>();
  const auto master = Fetch();
  ASSERT_NE(master, nullptr);
  // Pointers are compared: the very record is handed back, not one with equal content.
  EXPECT_EQ(Await(service->GetAreaMasterData("novim-skyland", true)), master);
  EXPECT_EQ(ContentTargets().size(), 4u) << "the kept record needs no request";

  // Not accepted: downloaded, and kept in its place.
  const auto fresh = Await(service->GetAreaMasterData("novim-skyland", false));
  EXPECT_NE(fresh, master);
  EXPECT_EQ(ContentTargets().size(), 8u);
  EXPECT_EQ(Await(service->GetAreaMasterData("novim-skyland", true)), fresh);

  // New world information (the world renamed): the kept record is of the old.
  auto renamed = std::make_shared<proto::WorldInfoResponse>(*AreaInformationService::CurrentWorldInfo());
  // The service compares the address of the information, not its fields, so the copied response
  // alone already outdates the kept record once it is applied.
  renamed->mutable_info()->set_worldname("Skyland, renamed");
  AreaInformationService::ApplyWorldInfoResponse(renamed);
  Server().Requests().Clear();
  const auto again = Await(service->GetAreaMasterData("novim-skyland", true));
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, fresh);
  EXPECT_EQ(again->worldInfo.get(), &AreaInformationService::CurrentWorldInfo()->info());
  EXPECT_EQ(ContentTargets().size(), 4u);
  // Another area's name is another record.
  EXPECT_NE(Await(service->GetAreaMasterData("elsewhere", true)), again);
  // The area name is no part of the address, so these are the same four files again: 4 + 4 since
  // the log was cleared.
  EXPECT_EQ(ContentTargets().size(), 8u);
}

TEST_F(AreaMasterDataServiceTest, SampleWorldParsesIntoItsRecordsAndEveryModelIsServed) {
  GenerateSampleContent();
  EnterWorld();
  const auto master = Fetch();
  ASSERT_NE(master, nullptr);
  const std::string folder = Server().BaseUrl() + "/content/worlds/novim-skyland/";

  ASSERT_TRUE(master->screenMasterData->current && master->screenMasterData->current->screens);
  EXPECT_EQ(master->screenMasterData->current->screens->size(), 5u);
  EXPECT_EQ(master->environmentMasterData->Environments().size(), 12u);
  const OptionMasterData& options = *master->optionMasterData;
  EXPECT_EQ(options.info_list.size(), 3u);
  EXPECT_EQ(options.images.size(), 3u);
  EXPECT_EQ(options.videos.size(), 1u);
  EXPECT_EQ(options.se_list.size(), 2u);
  ASSERT_NE(options.GetInfo("riddle", AreaOptions::WordCheck), nullptr);
  EXPECT_EQ(options.GetInfo("riddle", AreaOptions::WordCheck)->data.correct, "sun");
  EXPECT_EQ(master->ResolveRelative_AbsolutePath(options.GetImage("frame-art")->url), folder + "images/frame-art.svg");
  EXPECT_EQ(master->GetKeyVisualURI(), folder + "images/keyvisual.png");

  const ModelMasterData base = master->GetFieldBaseModelMasterData();
  EXPECT_EQ(base.Uri(), folder + "models/novim-skyland.glb");
  EXPECT_EQ(base.UpdateTime(), 1766793600);
  EXPECT_FALSE(base.IsGzip());
  const std::vector<SubModelsMasterData> subs = master->GetFieldSubModelsMasterDataList();
  ASSERT_EQ(subs.size(), 3u);
  EXPECT_TRUE(subs[0].IsGzip());
  EXPECT_EQ(subs[1].Uri(), folder + "models/sub/plaza-arch.glb");

  // Every model the field names is there to download, and is a GLB once unpacked.
  std::vector<const IModelMasterData*> models{&base};
  // The list points into base and subs, so neither may change while the loop below runs.
  for (const auto& sub : subs) models.push_back(&sub);
  for (const IModelMasterData* model : models) {
    SCOPED_TRACE(model->Uri());
    auto bytes = Await(NetworkServiceDownloads::DownloadByteArrayAsync(model->Uri()));
    ASSERT_TRUE(bytes.has_value());
    const engine::Bytes glb = model->IsGzip() ? engine::Gzip::Decompress(*bytes) : *bytes;
    // A GLB header is 12 bytes long. The length is checked first because the next line reads the
    // first four.
    ASSERT_GE(glb.size(), 12u);
    EXPECT_EQ(std::string(glb.begin(), glb.begin() + 4), "glTF");
  }
  auto keyVisual = Await(NetworkServiceDownloads::DownloadTexture2DAsync(master->GetKeyVisualURI()));
  EXPECT_NE(keyVisual, nullptr);
}

TEST_F(AreaMasterDataServiceTest, AFileThatCannotBeHadLeavesOnlyItsPartOut) {
  // No screen.json (the server answers 404) and an empty option file.
  WriteMaster("environment.json", R"({"current": {"environments": [{"name": "sky", "type": "background"}]}})");
  WriteMaster("field.json", R"({"field": {"base_model": "models/base.glb.gz"}, "last_update": 5})");
  WriteMaster("field_option.json", "");
  EnterWorld();
  const auto master = Fetch();
  ASSERT_NE(master, nullptr);
  // The service hands on a failed download as an empty text, so a missing file and an empty one
  // both end as a null part.
  EXPECT_EQ(master->screenMasterData, nullptr);
  EXPECT_EQ(master->optionMasterData, nullptr);
  ASSERT_NE(master->environmentMasterData, nullptr);
  EXPECT_EQ(master->environmentMasterData->Environments().at(0).name, "sky");
  const ModelMasterData base = master->GetFieldBaseModelMasterData();
  EXPECT_EQ(base.Uri(), Server().BaseUrl() + "/content/worlds/novim-skyland/models/base.glb.gz");
  // fileName keeps the path as the field file gives it, while Uri() puts the world folder before
  // it.
  EXPECT_EQ(base.fileName, "models/base.glb.gz");
  EXPECT_EQ(base.UpdateTime(), 5);
  EXPECT_TRUE(base.IsGzip());
  EXPECT_EQ(ContentTargets().size(), 4u);
  // A record without all its parts is not kept: the next call may have them.
  ASSERT_NE(Await(ServiceLocator::Get<IAreaMasterDataService>()->GetAreaMasterData("novim-skyland", true)), nullptr);
  // The call accepts a kept record, yet it downloads the four files again: 4 + 4.
  EXPECT_EQ(ContentTargets().size(), 8u);

  // A server that is gone answers nothing: a record without any part, no error.
  StopServer();
  // The world information is still held, so the call gets as far as its downloads; they come back
  // without a text and the record is made from four empty ones.
  const auto empty = Fetch();
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->environmentMasterData, nullptr);
  EXPECT_EQ(empty->field_settings, nullptr);
}

TEST_F(AreaMasterDataServiceTest, AFileThatIsNoJsonEndsTheCallWithItsError) {
  WriteMaster("screen.json", R"({"current": {"screens": []}})");
  // Cut off in the middle of an object: unlike a missing or empty file, broken JSON throws, and it
  // does so before the service would keep a record.
  WriteMaster("field.json", R"({"field": {"base_model": )");
  EnterWorld();
  EXPECT_ANY_THROW(Fetch());
  EXPECT_EQ(ContentTargets().size(), 4u) << "the files are all fetched before they are parsed";
}

TEST_F(AreaMasterDataServiceTest, NoAreaNameOrNoWorldGivesNoneWithoutARequest) {
  GenerateSampleContent();
  EXPECT_EQ(Fetch("novim-skyland"), nullptr);  // no world information yet
  EnterWorld();
  // A world alone is not enough: an empty area name gives null before an address is built.
  EXPECT_EQ(Fetch(""), nullptr);
  EXPECT_TRUE(ContentTargets().empty());
}

TEST_F(AreaMasterDataServiceTest, OnlyWebWorldFoldersAreFetchedFrom) {
  for (const char* dir : {"file:///etc", "worlds/novim-skyland", "ftp://127.0.0.1/worlds/w"}) {
    auto world = std::make_shared<proto::WorldInfoResponse>();
    world->mutable_systeminfo();
    world->mutable_info()->set_worldid("elsewhere");
    world->mutable_info()->set_worlddir(dir);
    AreaInformationService::ApplyWorldInfoResponse(world);
    // The folder is checked before the first download is started, so the log stays empty for all
    // three folders.
    EXPECT_THROW(Fetch("elsewhere"), engine::FormatException) << dir;
  }
  EXPECT_TRUE(ContentTargets().empty());
}

}  // namespace
}  // namespace hv
