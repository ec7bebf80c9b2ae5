/*
 * Checks how an area record is built from JSON texts and a world record, and how addresses inside
 * it are resolved. Tests pass the fixtures below to AreaMasterData::Create, with the NFT text
 * first, the field text fourth, the options text fifth and the world last, then query the result.
 * The world's folder address ties the tests together: model, picture and video references are
 * joined to it, and a reference that would leave it ends up as an empty address. Blank input,
 * refused input and malformed input give different results, and the tests keep these apart.
 */
#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Cache/ModelMetaData.h"

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"

namespace {

using hv::AreaMasterData;

std::shared_ptr<const proto::WorldInfo> World(std::string dir = "https://cdn.test/worlds/sky") {
  auto info = std::make_shared<proto::WorldInfo>();
  info->set_worldid("novim-skyland");
  info->set_worlddir(dir);
  info->set_keyvisual("https://cdn.test/kv.png");
  return info;
}

// The second sub-model climbs out of the folder and has no position, so one fixture covers a
// joined address, a refused one and a missing vector. The last_update number is the version the
// models are expected to report.
constexpr const char* kField = R"({
  "field": {
    "base_model": "models/base.glb.gz",
    "sub_models": [
      {"model": "models/tree.glb", "position": {"x": 1, "y": 2, "z": 3}},
      {"model": "../shared/rock.gltf"}
    ],
    "background": {"type": "color", "value": "#000"},
    "video": [{"name": "intro", "uri": "v/intro.mp4", "volume": 0.5, "autoplay": true}]
  },
  "last_update": 1700000123
})";

// Both infos have the id "sign" and differ in type, so a look-up has to use both. The blank video
// address and the one with a space are there for the address search, which compares resolved
// forms.
constexpr const char* kOptions = R"({
  "info_list": [
    {"type": "open-url", "data": {"id": "sign", "url": "https://x.test/page", "view_type": "dialog"}},
    {"type": "word-check", "data": {"id": "sign", "correct": "open sesame",
      "feedback": {"ok": {"title": "Yes"}, "ng": {"title": "No", "button_text": "Retry"}}}}
  ],
  "images": [{"id": "poster", "url": "img/poster.png"}],
  "videos": [
    {"id": "blank", "url": "  "},
    {"id": "tv", "url": "video/main movie.mp4", "volume": 0.8, "distance": 12},
    {"id": "abs", "url": "https://other.test/v.mp4"}
  ],
  "se_list": [{"id": "bell", "url": "se/bell.wav", "volume": 1}]
})";

// The animation_url value is an object holding a mixed array, and ownership is empty; parsing must
// get past both and still deliver the traits and the token id.
constexpr const char* kNft = R"({"nfts": [{"name": "frame1", "uri": "art/1.png",
  "detail": {"contract": {"address": "0xabc", "token_id": "12"},
             "item": {"name": "Cat", "animation_url": {"any": ["json", 1]}, "traits": [{"trait_type": "CHARACTER", "value": "cat"}]},
             "collection": {"slug": "cats"}, "ownership": {}}}]})";

TEST(AreaMasterDataTest, CreateNeedsWorldInformation) {
  // All the other arguments are usable here, so the null world alone causes the null result.
  EXPECT_EQ(AreaMasterData::Create(kNft, "{}", "{}", kField, kOptions, nullptr), nullptr);
}

TEST(AreaMasterDataTest, CreateParsesEveryGivenTextAndLeavesEmptyOnesOut) {
  // An empty text leaves its member null, while "{}" gives a present record with initial values.
  // Code that reads a member must therefore test the pointer first.
  const auto area = AreaMasterData::Create("", "{}", "{}", kField, kOptions, World());
  ASSERT_NE(area, nullptr);
  EXPECT_EQ(area->nftMasterData, nullptr);
  EXPECT_NE(area->screenMasterData, nullptr);
  EXPECT_NE(area->environmentMasterData, nullptr);
  ASSERT_NE(area->field_settings, nullptr);
  ASSERT_NE(area->optionMasterData, nullptr);
  EXPECT_EQ(area->field_settings->field.background.type, "color");
  EXPECT_EQ(area->field_settings->field.video[0].name, "intro");
  EXPECT_TRUE(area->field_settings->field.video[0].autoplay);
  EXPECT_EQ(area->GetKeyVisualURI(), "https://cdn.test/kv.png");

  const auto nftOnly = AreaMasterData::Create(kNft, "", "", "", "", World());
  ASSERT_NE(nftOnly->nftMasterData, nullptr);
  const auto& nft = nftOnly->nftMasterData->nfts.at(0);
  EXPECT_EQ(nft.detail.item.traits.at(0).value, "cat");
  EXPECT_EQ(nft.detail.contract.token_id, "12");
  EXPECT_FALSE(nft.IsNotNft);
  EXPECT_EQ(nftOnly->field_settings, nullptr);
  // The base model address is an empty string when there are no field settings, so this getter can
  // be called without testing field_settings.
  EXPECT_EQ(nftOnly->GetFieldBaseModelURI(), "");
}

TEST(AreaMasterDataTest, MalformedTextReachesTheCaller) {
  // The first text is valid JSON of the wrong shape, an array where an object belongs; the second
  // is cut off. Both throw instead of returning null, which keeps them distinct from a missing
  // world.
  EXPECT_ANY_THROW(AreaMasterData::Create("", "", "", R"({"field": [1]})", "", World()));
  EXPECT_ANY_THROW(AreaMasterData::Create("", "{", "", "", "", World()));
}

TEST(AreaMasterDataTest, SubModelsGetTheFolderAddressAndTheFieldVersion) {
  const auto area = AreaMasterData::Create("", "", "", kField, "", World());
  const auto subs = area->GetFieldSubModelsMasterDataList();
  ASSERT_EQ(subs.size(), 2u);
  EXPECT_EQ(subs[0].Uri(), "https://cdn.test/worlds/sky/models/tree.glb");
  EXPECT_EQ(subs[1].Uri(), "");  // it would leave the world folder: no address, so no download
  // The sub-model entries hold no time of their own; the value comes from last_update at the top
  // level of the field text.
  EXPECT_EQ(subs[0].UpdateTime(), 1700000123);
  EXPECT_EQ(subs[0].position->ToVector3(), engine::Vector3(1, 2, 3));
  // A missing position stays null and is not turned into (0, 0, 0), so it must be tested before
  // use.
  EXPECT_EQ(subs[1].position, nullptr);
  EXPECT_FALSE(subs[0].IsGzip());

  const auto entry = subs[0].CreateMetaData();
  EXPECT_EQ(entry->Type, "ModelMetaData");
  EXPECT_EQ(entry->RemotePath, subs[0].Uri());
  EXPECT_EQ(entry->Version, 1700000123);
  EXPECT_GT(entry->Timestamp, 1700000000);

  // Without sub-models the pass has nothing to do.
  const auto bare = AreaMasterData::Create("", "", "", R"({"field": {"base_model": "b.glb"}})", "", World());
  EXPECT_TRUE(bare->GetFieldSubModelsMasterDataList().empty());
}

TEST(AreaMasterDataTest, BaseModelOfRemoteAndLocalWorlds) {
  auto area = AreaMasterData::Create("", "", "", kField, "", World());
  EXPECT_EQ(area->GetFieldBaseModelURI(), "https://cdn.test/worlds/sky/models/base.glb.gz");
  EXPECT_EQ(area->GetFieldBaseModelFileName(), "models/base.glb.gz");
  const hv::ModelMasterData base = area->GetFieldBaseModelMasterData();
  EXPECT_EQ(base.UpdateTime(), 1700000123);
  EXPECT_TRUE(base.IsGzip());

  // A local world uses base_model as it stands, without the folder in front, and takes the file
  // name from BaseModelFileName. In the remote case above, the file name was the relative path
  // itself.
  area->IsLocalWorld = true;
  area->field_settings->field.base_model = "/data/worlds/local.GZ";
  area->field_settings->field.BaseModelFileName = "local.GZ";
  EXPECT_EQ(area->GetFieldBaseModelURI(), "/data/worlds/local.GZ");
  EXPECT_EQ(area->GetFieldBaseModelFileName(), "local.GZ");
  // The ending ".GZ" in capitals on a local path is not reported as gzip, while "base.glb.gz"
  // above was.
  EXPECT_FALSE(area->GetFieldBaseModelMasterData().IsGzip());
}

TEST(AreaMasterDataTest, ResolvesPathsAgainstTheWorldFolder) {
  const auto area = AreaMasterData::Create("", "", "", "", "", World());
  struct Case {
    const char* uri;
    const char* resolved;
  };
  // Spaces are escaped once: "main movie" becomes "main%20movie", but an existing "%20" does not
  // become "%2520". Full web addresses skip the folder, yet they are still normalised: scheme and
  // host go to lower case and "/a/./b.png" becomes "/a/b.png".
  const Case cases[] = {
      {"", ""},
      {"   ", ""},
      {"art/1.png", "https://cdn.test/worlds/sky/art/1.png"},
      {"a/./b/c.png", "https://cdn.test/worlds/sky/a/b/c.png"},
      {"art/main movie.mp4", "https://cdn.test/worlds/sky/art/main%20movie.mp4"},
      {"art/already%20escaped.png", "https://cdn.test/worlds/sky/art/already%20escaped.png"},
      {"https://other.test/v.mp4", "https://other.test/v.mp4"},
      {"HTTPS://Other.Test/a/./b.png", "https://other.test/a/b.png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(area->ResolveRelative_AbsolutePath(c.uri), c.resolved) << c.uri;
  }
  // A folder that is not a web address throws, even for a harmless reference such as "a.png". Only
  // the reference is answered with an empty string when it is at fault.
  const auto relativeWorld = AreaMasterData::Create("", "", "", "", "", World("worlds/sky"));
  EXPECT_THROW(relativeWorld->ResolveRelative_AbsolutePath("a.png"), engine::FormatException);
  const auto fileWorld = AreaMasterData::Create("", "", "", "", "", World("file:///home/user/worlds/sky"));
  EXPECT_THROW(fileWorld->ResolveRelative_AbsolutePath("a.png"), engine::FormatException);
}

TEST(AreaMasterDataTest, RefusesReferencesThatLeaveTheWorldFolderOrTheWeb) {
  const auto area = AreaMasterData::Create("", "", "", "", "", World());
  // "a/../b.png" would end up inside the folder and is still refused, so a parent segment is
  // enough by itself. Other rows write dots or slashes as "%2e" and "%2F", use backslashes, start
  // at the host root, or name another scheme. "http:relative.png" has a web scheme but no host.
  for (const char* uri : {"../common/a.png", "art/../../x.png", "a/../b.png", "%2e%2e/x.png", "art/%2E%2e/../x",
                          "art%2F..%2Fx.png", "art\\..\\x.png", "/worlds/other/a.png", "//evil.test/a.png",
                          "file:///etc/passwd", "FILE:/etc/passwd", "data:text/plain,hi", "javascript:alert(1)",
                          "ftp://cdn.test/a.png", "http:relative.png"}) {
    // The plain call returns "" for refused and blank input alike. The Try form tells them apart:
    // nullopt means refused, "" means blank.
    EXPECT_EQ(area->ResolveRelative_AbsolutePath(uri), "") << uri;
    EXPECT_EQ(area->TryResolveRelative_AbsolutePath(uri), std::nullopt) << uri;
  }
  EXPECT_EQ(area->TryResolveRelative_AbsolutePath(" "), "");  // blank, not refused

  // Model paths are joined to the folder as written, so they are held to the same rule.
  for (const char* path : {"models/a.glb", "a.glb.gz", "m/x.glb?v=2", "m/./a.glb", "m/..a.glb"}) {
    // "..a.glb" is an ordinary name that merely begins with two dots, so the test must look at
    // whole segments. A "." segment and a query are accepted too.
    EXPECT_TRUE(AreaMasterData::IsFolderRelativePath(path)) << path;
  }
  // Stricter than the resolver: blank paths and full web addresses are refused as well, because
  // neither can be joined to a folder.
  for (const char* path : {"", " ", "../a.glb", "m/..", "m/%2e%2E/a.glb", "/a.glb", "//h/a.glb",
                           "https://cdn.test/a.glb", "m\\a.glb"}) {
    EXPECT_FALSE(AreaMasterData::IsFolderRelativePath(path)) << path;
  }
  const auto climbing =
      AreaMasterData::Create("", "", "", R"({"field": {"base_model": "../other/base.glb"}})", "", World());
  EXPECT_EQ(climbing->GetFieldBaseModelURI(), "");
  EXPECT_EQ(climbing->GetFieldBaseModelMasterData().Uri(), "");

  EXPECT_TRUE(AreaMasterData::IsWebFolder("https://cdn.test/worlds/sky"));
  EXPECT_TRUE(AreaMasterData::IsWebFolder("HTTP://127.0.0.1:8080/content/worlds/w"));
  for (const char* dir : {"", "worlds/sky", "file:///srv/worlds/sky", "ftp://cdn.test/w", "http://"}) {
    EXPECT_FALSE(AreaMasterData::IsWebFolder(dir)) << dir;
  }
}

TEST(AreaMasterDataTest, OptionLookUpsMatchExactlyAndTakeTheFirst) {
  const auto area = AreaMasterData::Create("", "", "", "", kOptions, World());
  const auto& options = *area->optionMasterData;

  const auto* openUrl = options.GetInfo("sign", hv::AreaOptions::OpenURL);
  ASSERT_NE(openUrl, nullptr);
  EXPECT_EQ(openUrl->data.view_type, "dialog");
  const auto* word = options.GetInfo("sign", hv::AreaOptions::WordCheck);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->data.correct, "open sesame");
  EXPECT_EQ(word->data.feedback.ng.button_text, "Retry");
  EXPECT_EQ(options.GetInfo("sign", "close"), nullptr);
  EXPECT_EQ(options.GetInfo("Sign", hv::AreaOptions::OpenURL), nullptr);

  EXPECT_EQ(options.GetImage("poster")->url, "img/poster.png");
  EXPECT_EQ(options.GetImage("tv"), nullptr);
  EXPECT_FLOAT_EQ(options.GetVideo("tv")->distance, 12.f);
  EXPECT_EQ(options.se_list.at(0).id, "bell");

  // Both sides are resolved before they are compared. The stored "video/main movie.mp4" becomes
  // the escaped full address, so the full form and the relative form both find "tv".
  EXPECT_EQ(options.GetVideoByURL("https://cdn.test/worlds/sky/video/main%20movie.mp4", *area)->id, "tv");
  EXPECT_EQ(options.GetVideoByURL("video/main movie.mp4", *area)->id, "tv");
  EXPECT_EQ(options.GetVideoByURL("https://other.test/v.mp4", *area)->id, "abs");
  // The stored two spaces and the empty query both resolve to "", so they match.
  EXPECT_EQ(options.GetVideoByURL("", *area)->id, "blank");
  EXPECT_EQ(options.GetVideoByURL("video/other.mp4", *area), nullptr);
  // Refused on either side: no match, even between two refused addresses.
  EXPECT_EQ(options.GetVideoByURL("file:///v.mp4", *area), nullptr);
  // The entry "up" holds exactly the query's text, so comparing raw texts would wrongly find it.
  // Its refusal must not end the search either: "ok" comes after it and is still found.
  const auto refusedOnly = AreaMasterData::Create(
      "", "", "", "", R"({"videos": [{"id": "up", "url": "../v.mp4"}, {"id": "ok", "url": "v.mp4"}]})", World());
  EXPECT_EQ(refusedOnly->optionMasterData->GetVideoByURL("../v.mp4", *refusedOnly), nullptr);
  EXPECT_EQ(refusedOnly->optionMasterData->GetVideoByURL("v.mp4", *refusedOnly)->id, "ok");
  EXPECT_EQ(hv::OptionMasterData().GetVideo("tv"), nullptr);
}

TEST(AreaMasterDataTest, SmallRecordsStartWithTheirInitialValues) {
  // Comparing the whole text fixes key names and key order along with the initial values.
  EXPECT_EQ(engine::RecordJson::ToJson(hv::area::AudioData()), R"({"name":"","uri":"","enable":false,"volume":1.0})");
  EXPECT_EQ(engine::RecordJson::ToJson(hv::area::EventInfoData()), R"({"participant_type":""})");
  // The last constructor argument sets IsNotNft; an entry parsed from JSON without that key had it
  // false above.
  const hv::NFTMasterData::NFTData plain("frame", "a.png", {}, true);
  EXPECT_TRUE(plain.IsNotNft);
}

}  // namespace
