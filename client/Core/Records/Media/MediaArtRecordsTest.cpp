/*
 * Checks the art records, the shader lookup and the material export without a network: records are
 * built from literals, and byte buffers are handed to them in place of downloads. The fixture
 * supplies the area that relative addresses are resolved against and the loop that pending
 * detections run on. Where a detection has to wait, the test starts it first, hands over a buffer
 * next and only then runs frames until the task completes.
 */
#include "Base/Network/TextureDownloadHandler.h"
#include "Core/Records/Media/Dither.h"
#include "Core/Records/Media/ImageNFTData.h"
#include "Core/Records/Media/ImageScreenData.h"
#include "Core/Records/Media/VRMUploadMasterData.h"

#include "engine/Core/Testing.h"
#include "engine/Render/Shader.h"

#include <gtest/gtest.h>

#include "engine/Core/Exception.h"

namespace {

using namespace hv;

// Stands in for a download: the bytes arrive in one ReceiveData call, with no request behind them.
std::shared_ptr<engine::BufferDownloadHandler> Buffer(std::vector<uint8_t> bytes) {
  auto handler = std::make_shared<engine::BufferDownloadHandler>();
  handler->ReceiveData(bytes);
  return handler;
}

// Leading bytes only, not whole files; the cases below need no more to tell a kind from content.
const std::vector<uint8_t> kPng{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
const std::vector<uint8_t> kMp4{0, 0, 0, 0x18, 'f', 't', 'y', 'p', 'm', 'p', '4', '2'};

class MediaArtRecordsTest : public ::testing::Test {
 protected:
  MediaArtRecordsTest() {
    auto world = std::make_shared<proto::WorldInfo>();
    world->set_worlddir("https://cdn.test/worlds/sky");
    area_ = AreaMasterData::Create("", "", "", "", "", world);
  }

  // The flag is a negative: false makes a token entry, true a plain image. It decides which buffer
  // the detection tests, the header or the download.
  static std::shared_ptr<NFTMasterData::NFTData> Entry(std::string uri, bool isNotNft) {
    return std::make_shared<NFTMasterData::NFTData>("frame", std::move(uri), NFTMasterData::NFTData::Detail{}, isNotNft);
  }
  template <class T>
  T Await(engine::Task<T>& task) {
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    // After a timeout the failure is recorded and Result() is still called.
    EXPECT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
    return task.Result();
  }

  // Declared before the area, so it exists first and is destroyed after it.
  engine::testing::TestLoop loop_;
  std::shared_ptr<AreaMasterData> area_;
};

TEST_F(MediaArtRecordsTest, FramedArtKnownFromItsUrlAnswersWithoutWaiting) {
  auto art = std::make_shared<ImageNFTData>(Entry("art/cat.gif", false), *area_);
  EXPECT_EQ(art->URI(), "https://cdn.test/worlds/sky/art/cat.gif");
  EXPECT_EQ(art->GetArtExtensionTypeByURI(), ArtExtensionType::GIF);
  auto task = art->ArtExtensionType();
  // No frame has run since the call, so the kind must come from the URL alone, without any buffer.
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), ArtExtensionType::GIF);
}

TEST_F(MediaArtRecordsTest, FramedArtWaitsForTheBytesAndTellsTheKindFromThem) {
  struct Case {
    const char* what;
    bool isNotNft;
    bool asHeader;  // the buffer arrives as header (else as the whole download)
    std::vector<uint8_t> bytes;
    const char* uri;
    ArtExtensionType kind;
  };
  // "art/1.bin" names no kind, so PNG or MP4 there can only come from the bytes. In the second
  // case bytes and URL both say mp4, and a token still answers NONE. In the last the header holds
  // PNG bytes, but a plain image takes JPEG from its ".jpg".
  const Case cases[] = {
      {"token header png", false, true, kPng, "art/1.bin", ArtExtensionType::PNG},
      {"token header mp4 is no token medium", false, true, kMp4, "art/1.mp4", ArtExtensionType::NONE},
      {"plain image mp4", true, false, kMp4, "art/1.bin", ArtExtensionType::MP4},
      {"unknown bytes fall back to the url", false, true, {1, 2, 3}, "art/1.webp", ArtExtensionType::WEBP},
      {"plain image tests the download, not the header", true, true, kPng, "art/1.jpg", ArtExtensionType::JPEG},
  };
  for (const Case& c : cases) {
    auto art = std::make_shared<ImageNFTData>(Entry(c.uri, c.isNotNft), *area_);
    auto task = art->ArtExtensionType();
    // Neither buffer is set yet, so a task that completes here would have answered without waiting
    // for content.
    engine::testing::RunFrames(3);
    EXPECT_FALSE(task.IsCompleted()) << c.what;
    // One buffer is enough to end the wait, even a header given to a plain image, which does not
    // test it.
    if (c.asHeader) {
      art->SetHeaderData(Buffer(c.bytes));
    } else {
      art->SetDownloadHandler(Buffer(c.bytes));
    }
    EXPECT_EQ(Await(task), c.kind) << c.what;
  }
}

TEST_F(MediaArtRecordsTest, DisposingEndsAPendingDetectionAndReleasesTheDownload) {
  auto art = std::make_shared<ImageNFTData>(Entry("art/1.png", false), *area_);
  auto pending = art->ArtExtensionType();
  engine::testing::RunFrames(1);
  art->Dispose();
  // The address ends in ".png", yet the answer is NONE: a disposed record does not fall back to
  // its URL.
  EXPECT_EQ(Await(pending), ArtExtensionType::NONE);

  // The second half covers a plain image that already holds both a header and a texture download.
  auto shown = std::make_shared<ImageNFTData>(Entry("art/1.png", true), *area_);
  auto image = std::make_shared<TextureDownloadHandler>();
  image->ReceiveData(kPng);
  shown->SetDownloadHandler(image);
  shown->SetHeaderData(Buffer(kPng));
  shown->Dispose();
  EXPECT_EQ(shown->DownloadHandler(), nullptr);
}

TEST_F(MediaArtRecordsTest, FramedArtWithAnUnusableUrlFailsTheDetection) {
  auto art = std::make_shared<ImageNFTData>(nullptr, *area_);
  EXPECT_EQ(art->URI(), "");
  // Unrecognised bytes push the detection on to the URL; a null entry left that blank, which
  // raises the format error.
  art->SetHeaderData(Buffer({1, 2, 3}));
  auto task = art->ArtExtensionType();
  // Await is not used here: it would call Result() itself, and the exception would escape before
  // EXPECT_THROW could catch it.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return task.IsCompleted(); }));
  EXPECT_THROW(task.Result(), engine::FormatException);
}

TEST_F(MediaArtRecordsTest, ScreensTakeTheLastEntryOfTheirNameAndACacheBuster) {
  // "tv" appears twice with different types and addresses, so the checks below show which entry
  // won.
  const auto master = std::make_shared<ScreenMasterData>(engine::RecordJson::FromJson<ScreenMasterData>(R"({
    "current": {"screens": [
      {"id": "tv", "type": "image", "option": {"uri": "img/first.png"}},
      {"id": "tv", "type": "video", "option": {"uri": "video/main.mp4"}},
      {"id": "board", "type": "auction", "option": {"uri": "https://x.test/a.png?v=2"}},
      {"id": "poster", "type": "image", "option": {"uri": "img/p.JPG"}},
      {"id": "blank", "type": "image", "option": {"uri": " "}}]},
    "origin": {"screens": [{"id": "old", "type": "chat"}]}})"));

  ImageScreenData tv(master, "tv", *area_);
  EXPECT_EQ(tv.GetDataType(), ImageScreenData::DataType::Video);
  EXPECT_EQ(tv.OriginURI(), "https://cdn.test/worlds/sky/video/main.mp4");
  // rfind with position 0 is a starts-with test. The digits after the prefix depend on the clock,
  // so only their count is checked, on the next line.
  EXPECT_EQ(tv.URI().rfind(tv.OriginURI() + "?hoge=", 0), 0u);
  EXPECT_EQ(tv.URI().size(), tv.OriginURI().size() + 20);  // "?hoge=" and 14 digits
  ASSERT_NE(tv.ScreenInfo(), nullptr);
  // The entry keeps the address as written in the JSON; only OriginURI() and URI() hold the
  // resolved one.
  EXPECT_EQ(tv.ScreenInfo()->option.uri, "video/main.mp4");
  auto tvKind = tv.ArtExtensionType();
  EXPECT_EQ(Await(tvKind), ArtExtensionType::ScreenVideo);

  ImageScreenData board(master, "board", *area_);
  // The address brings its own "?v=2", so no cache-buster is added and both addresses are equal.
  EXPECT_EQ(board.URI(), "https://x.test/a.png?v=2");
  EXPECT_EQ(board.OriginURI(), board.URI());
  auto boardKind = board.ArtExtensionType();
  // The screen's type decides here, although the path ends in ".png".
  EXPECT_EQ(Await(boardKind), ArtExtensionType::Auction);

  ImageScreenData poster(master, "poster", *area_);
  auto posterKind = poster.ArtExtensionType();
  EXPECT_EQ(Await(posterKind), ArtExtensionType::NONE);  // the extension test is case-sensitive

  ImageScreenData blank(master, "blank", *area_);
  EXPECT_EQ(blank.URI(), "");
  auto blankKind = blank.ArtExtensionType();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return blankKind.IsCompleted(); }));
  EXPECT_THROW(blankKind.Result(), engine::FormatException);

  // A current list exists, so the origin list is not searched.
  ImageScreenData old(master, "old", *area_);
  EXPECT_EQ(old.ScreenInfo(), nullptr);
  EXPECT_EQ(old.GetDataType(), ImageScreenData::DataType::None);
}

TEST_F(MediaArtRecordsTest, ScreensFallBackToOriginWithoutACurrentList) {
  // "current" is present but has no screens list, which counts as no list, unlike the test above
  // where a filled one hides "origin".
  const auto master = std::make_shared<ScreenMasterData>(engine::RecordJson::FromJson<ScreenMasterData>(
      R"({"current": {}, "origin": {"screens": [{"id": "count", "type": "avatar_count", "option": {"count": "12"}}]}})"));
  ImageScreenData count(master, "count", *area_);
  ASSERT_NE(count.ScreenInfo(), nullptr);
  EXPECT_EQ(count.ScreenInfo()->option.count, "12");
  auto kind = count.ArtExtensionType();
  EXPECT_EQ(Await(kind), ArtExtensionType::Avatar_Count);
  EXPECT_EQ(ImageScreenData(nullptr, "count", *area_).ScreenInfo(), nullptr);
}

TEST_F(MediaArtRecordsTest, ScreenDisposeReleasesTexturesButNotTheHeader) {
  const auto master = std::make_shared<ScreenMasterData>();
  ImageScreenData screen(master, "tv", *area_);
  screen.Dispose();  // nothing downloaded: nothing to do
  auto image = std::make_shared<TextureDownloadHandler>();
  screen.SetDownloadHandler(image);
  screen.TextureCopy = std::make_shared<engine::Texture2D>(2, 2);
  // A second owner keeps the object reachable after Dispose, so IsAlive() can show that the
  // texture itself was destroyed, not merely let go.
  auto copy = screen.TextureCopy;
  screen.Dispose();
  EXPECT_EQ(screen.DownloadHandler(), nullptr);
  EXPECT_EQ(screen.TextureCopy, nullptr);
  EXPECT_FALSE(copy->IsAlive());
}

TEST_F(MediaArtRecordsTest, DitherFindsTheRegisteredShadersOncePerLoop) {
  engine::Shader::Register("Shader Graphs/Dither2021", {});
  engine::Shader::Register("Pipeline/Lit", {});
  // The first use does the lookup, so the two shaders above must be registered before it and
  // NoDither, registered later, stays null.
  const Dither& shaders = Dither::Shaders();
  ASSERT_NE(shaders.DitherShader, nullptr);
  EXPECT_EQ(shaders.DitherShader->name(), "Shader Graphs/Dither2021");
  EXPECT_NE(shaders.Lit, nullptr);
  EXPECT_EQ(shaders.NoDitherShader, nullptr);
  engine::Shader::Register("Shader Graphs/NoDither", {});
  EXPECT_EQ(Dither::Shaders().NoDitherShader, nullptr);  // looked up at first use only
}

TEST_F(MediaArtRecordsTest, MaterialExportSplitsEmissionIntoColourAndIntensity) {
  auto shader = engine::Shader::Register("Shader Graphs/Dither2021", {{"_BaseColor", engine::ShaderPropertyType::Color},
                                                                      {"_EmissionColor", engine::ShaderPropertyType::Color},
                                                                      {"_Surface", engine::ShaderPropertyType::Float}});
  // Has no "_EmissionColor", which leads the export to zero intensity and an all-zero colour for
  // "Skin".
  auto plainShader = engine::Shader::Register("Plain", {{"_BaseColor", engine::ShaderPropertyType::Color}});
  auto* root = engine::SceneObject::Create("Avatar");
  auto* body = engine::SceneObject::Create("Body", root)->AddComponent<engine::ModelRenderer>();
  auto glowing = std::make_shared<engine::Material>(shader);
  glowing->SetName("Glow");
  glowing->SetColor("_BaseColor", engine::Color(1, 0.5f, 0, 1));
  // The brightest channel is 4, so the intensity is log2(4) = 2 and the channels are divided by 4.
  glowing->SetColor("_EmissionColor", engine::Color(4, 2, 1, 1));
  glowing->SetFloat("_Surface", 1.f);
  glowing->EnableKeyword("_EMISSION");
  auto plain = std::make_shared<engine::Material>(plainShader);
  plain->SetName("Skin");
  // The records are expected in this order: index 0 is "Glow", index 1 is "Skin".
  body->SetBaseMaterials({glowing, plain});

  const auto record = VRMUploadMasterData::Create(*root);
  ASSERT_EQ(record.material_datas.size(), 2u);
  const auto& glow = record.material_datas[0];
  EXPECT_EQ(glow.game_object_name, "Body");
  EXPECT_EQ(glow.shader_type, "Shader Graphs/Dither2021");
  EXPECT_EQ(glow.surface, 1);
  EXPECT_TRUE(glow.emission);
  EXPECT_FALSE(glow.alpha_clipping);
  EXPECT_FLOAT_EQ(glow.emission_intensity, 2.f);
  EXPECT_EQ(glow.emission_color, "#FF804040");  // (1, 0.5, 0.25, 0.25)
  // Green is 0.5 * 255 = 127.5, which rounds to the even 128, hex 80.
  EXPECT_EQ(glow.color, "#FF8000FF");
  const auto& skin = record.material_datas[1];
  EXPECT_FLOAT_EQ(skin.emission_intensity, 0.f);
  EXPECT_EQ(skin.emission_color, "#00000000");
  EXPECT_TRUE(record.clip_datas.empty());
}

TEST(VRMUploadColourTest, ChannelsAreScaledRoundedAndClamped) {
  // 1.7 scales to 433.5 and is clamped to FF; -0.2 goes negative and becomes 00.
  EXPECT_EQ(VRMUploadMasterData::ToColorText(engine::Color(0.5f, 0.f, 1.7f, -0.2f)), "#8000FF00");
  // 1/255 scales back to 1, written "01" with its leading zero; 0.25 gives 63.75, rounded to 64,
  // hex 40.
  EXPECT_EQ(VRMUploadMasterData::ToColorText(engine::Color(1.f, 1.f / 255.f, 0.25f, 1.f)), "#FF0140FF");
}

}  // namespace
