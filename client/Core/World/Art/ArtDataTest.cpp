/*
 * Checks how types are read from addresses and bytes, which addresses are accepted, how records
 * get their type and end their waits, and where a download is cut off. No network is involved:
 * bytes are pushed into download handlers by hand. The record test needs a TestLoop, whose frames
 * let the pending type waits finish.
 */
#include "Core/World/Art/ArtData.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using hv::ArtExtensionType;

std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(ArtDataTest, TypesComeFromTheAddressOrTheSignature) {
  const struct {
    const char* uri;
    ArtExtensionType type;
  } addresses[] = {
      {"https://cdn.test/a.png", ArtExtensionType::PNG},
      {"https://cdn.test/a.jpeg?v=3", ArtExtensionType::JPEG},  // the query is not the extension
      {"https://cdn.test/a.jpg", ArtExtensionType::JPEG},
      {"https://cdn.test/a.gif#x", ArtExtensionType::GIF},
      {"https://cdn.test/a.svg", ArtExtensionType::SVG},
      {"https://cdn.test/a.mp4", ArtExtensionType::MP4},
      {"https://cdn.test/a.webp", ArtExtensionType::WEBP},
      {"https://cdn.test/a.PNG", ArtExtensionType::NONE},  // compared as written
      {"https://cdn.test/dir.png/file", ArtExtensionType::NONE},
      {"https://cdn.test/a?name=b.png", ArtExtensionType::NONE},
  };
  for (const auto& c : addresses) EXPECT_EQ(hv::ArtTypeOfAddress(c.uri), c.type) << c.uri;

  // Samples with zero bytes are built with their length, as a plain literal would end at the first
  // zero. The MP4 literal is split after \x18 because the f of "ftyp" would otherwise be read as
  // another hex digit.
  const struct {
    std::string bytes;
    ArtExtensionType type;
  } heads[] = {
      {std::string("\x89PNG\r\n\x1a\n", 8), ArtExtensionType::PNG},
      {"\xff\xd8\xff\xe0", ArtExtensionType::JPEG},
      {"GIF89a..", ArtExtensionType::GIF},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), ArtExtensionType::WEBP},
      {std::string("\0\0\0\x18" "ftypisom", 12), ArtExtensionType::MP4},
      {"  <svg xmlns='http://www.w3.org/2000/svg'/>", ArtExtensionType::SVG},
      {"<?xml version='1.0'?><svg/>", ArtExtensionType::SVG},
      {"<?xml version='1.0'?><html/>", ArtExtensionType::NONE},
      {"", ArtExtensionType::NONE},
  };
  for (const auto& c : heads) EXPECT_EQ(hv::ArtTypeOfSignature(Bytes(c.bytes)), c.type) << c.bytes;
}

TEST(ArtDataTest, OnlyHttpsOrThisMachinesServerIsAMediaAddress) {
  const struct {
    const char* uri;
    bool allowed;
  } cases[] = {
      {"https://cdn.test/a.png", true},
      {"http://127.0.0.1:8080/content/a.png", true},
      {"http://localhost/a.png", true},
      {"http://[::1]:9/a.png", true},
      {"http://cdn.test/a.png", false},
      {"http://127.0.0.1.evil.test/a.png", false},
      {"http://user@127.0.0.1/a.png", false},
      {"file:///etc/passwd", false},
      {"images/a.png", false},
      {"https://", false},
  };
  for (const auto& c : cases) EXPECT_EQ(hv::IsAllowedMediaAddress(c.uri), c.allowed) << c.uri;
  // A refused address leaves the record without one: nothing is fetched for it.
  hv::art::ImageNFTData record({"", "http://cdn.test/a.png", {}, true}, "", {});
  // The constructor stores an empty string in place of the refused address.
  EXPECT_EQ(record.URI(), "");
}

TEST(ArtDataTest, RecordsAreTypedByTheirKindAndANftNeverPlaysAsVideo) {
  engine::testing::TestLoop loop;
  // The last field is IsNotNft: true makes this option media, for which MP4 is a valid type.
  hv::art::ImageNFTData option({"", "https://cdn.test/clip.mp4", {}, true}, "", {});
  option.SetTypeFromAddress();
  EXPECT_EQ(option.KnownType(), ArtExtensionType::MP4);

  hv::art::ImageNFTData nft({"art", "https://cdn.test/clip.mp4", {}, false}, "", {});
  EXPECT_FALSE(nft.KnownType());
  // The wait starts before any bytes exist, so it has to be ended by the header that follows.
  auto typing = nft.GetArtExtensionType();
  auto header = std::make_shared<engine::BufferDownloadHandler>();
  // The signature at byte 4 says MP4, but with IsNotNft false the record turns that into NONE, a
  // known type that completes the wait.
  header->ReceiveData(Bytes(std::string("\0\0\0\x18" "ftypisom", 12)));
  nft.SetHeaderData(header);
  engine::testing::RunFrames(2);
  ASSERT_TRUE(typing.IsCompleted());
  EXPECT_EQ(typing.Result(), ArtExtensionType::NONE);

  // Disposal ends a wait for a type that never came.
  hv::art::ImageNFTData untyped({"art", "https://cdn.test/unknown", {}, false}, "", {});
  auto waiting = untyped.GetArtExtensionType();
  untyped.Dispose();
  // Gives the cancelled wait a frame to finish; its result then throws instead of returning a
  // type.
  engine::testing::RunFrames(1);
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_THROW(waiting.Result(), engine::OperationCanceledException);

  hv::ScreenMasterData master;
  master.current = std::make_shared<hv::ScreenMasterData::Data>();
  // The list is optional and has to exist before entries are pushed into it.
  master.current->screens.emplace();
  for (auto [id, type, uri] : {std::tuple{"v", "video", "media/a.png"}, {"c", "chat", ""}, {"a", "auction", ""},
                               {"n", "avatar_count", ""}, {"i", "image", "images/b.jpg"}}) {
    hv::ScreenMasterData::Data::ScreenInfo info;
    info.id = id;
    info.type = type;
    info.option.uri = uri;
    master.current->screens->push_back(info);
  }
  const auto resolve = [](std::string_view uri) { return std::optional<std::string>("https://w.test/" + std::string(uri)); };
  const struct {
    const char* name;
    ArtExtensionType type;
  } screens[] = {{"v", ArtExtensionType::ScreenVideo}, {"c", ArtExtensionType::TextChat},
                 {"a", ArtExtensionType::Auction},     {"n", ArtExtensionType::Avatar_Count},
                 {"i", ArtExtensionType::JPEG},        {"missing", ArtExtensionType::NONE}};
  // "v" has a .png address, yet its type text decides. "i" has no fixed type, so its .jpg address
  // gives JPEG. "missing" matches no entry, which leaves the type text and address empty and gives
  // NONE.
  for (const auto& c : screens) EXPECT_EQ(hv::art::ImageScreenData(master, c.name, resolve).KnownType(), c.type) << c.name;
}

TEST(ArtDataTest, AWholeFilePastTheCapStopsTheTransfer) {
  hv::MediaDownloadHandler handler;
  // One MiB divides the cap evenly, so the sum can meet it exactly: 64 blocks are taken and the
  // 65th is refused. A block size that does not divide the cap would stop short of it and fail the
  // comparison.
  std::vector<uint8_t> block(1 << 20, 7);
  size_t taken = 0;
  while (handler.ReceiveData(block)) taken += block.size();
  EXPECT_EQ(taken, hv::MediaDownloadHandler::MaxBytes);
}

}  // namespace
