/*
 * Runs NFTService against a local development server and checks image downloads, whole and ranged
 * transfers, and decoding from bytes. SetUp writes the served files, Url gives their addresses,
 * and Finish drives the loop until a task is done, which must happen before its Result is read.
 * CapturedLog collects the error lines, so the tests can tell a silent success from a logged
 * failure.
 */
#include "Core/World/Media/NFTService.h"

#include "Core/World/Media/MediaTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"

#include "devserver/testing/DevServerFixture.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace hv {
namespace {

using hv::devserver::testing::CapturedLog;

// Inside hv, testing means hv::testing and not the GoogleTest namespace.
std::vector<uint8_t> Png(int w, int h, int comp, uint8_t value) { return testing::SolidPng(w, h, comp, value); }

// Built from a range rather than a C string, so the zero bytes of a PNG do not cut it short.
std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

template <class T>
void Finish(const engine::Task<T>& task) {
  // Waits up to 20 seconds of real time, since the transfers go through a real server. A fatal
  // assertion here leaves only this helper; the calling test carries on with its next line.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(20)));
}

class NFTServiceTest : public hv::devserver::testing::DevServerFixture {
 protected:
  void SetUp() override {
    // The base goes first: it sets up the server whose content directory the files below are
    // written to.
    DevServerFixture::SetUp();
    WriteContent("art/rgb.png", Text(Png(3, 2, 3, 40)));
    WriteContent("art/grey.png", Text(Png(2, 2, 1, 70)));
    WriteContent("art/notes.txt", "0123456789 not an image");
  }
  std::string Url(const std::string& path) { return Server().BaseUrl() + "/content/" + path; }
  NFTService& Nft() { return *ServiceLocator::Get<NFTService>(); }

  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(NFTServiceTest, AnImageAddressGivesItsTextureWithGreyWidenedToRgb) {
  // Opened before both downloads, so the empty check at the end covers the two of them.
  CapturedLog log("is invalid!");
  auto rgb = Nft().CreateTexture2DAsync(Url("art/rgb.png"), {});
  Finish(rgb);
  ASSERT_TRUE(rgb.Result());
  EXPECT_EQ(rgb.Result()->width(), 3);
  EXPECT_EQ(rgb.Result()->format(), engine::TextureFormat::RGB24);
  EXPECT_EQ(rgb.Result()->GetPixel32(0, 0), (engine::Color8{40, 40, 40, 255}));
  auto grey = Nft().CreateTexture2DAsync(Url("art/grey.png"), {});
  Finish(grey);
  ASSERT_TRUE(grey.Result());
  EXPECT_EQ(grey.Result()->format(), engine::TextureFormat::RGB24);
  // The single grey value 70 is repeated in red, green and blue; RGB24 stores no alpha, which
  // therefore reads as 255.
  EXPECT_EQ(grey.Result()->GetPixel32(1, 1), (engine::Color8{70, 70, 70, 255}));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NFTServiceTest, AFailedImageDownloadGivesNoneAndLogsTheAddress) {
  // Each address fails at a different point or for a different scheme: status, decoding,
  // connection, or the address check before any request.
  const std::vector<std::string> addresses = {
      Url("art/missing.png"),                          // 404
      Url("art/notes.txt"),                            // 200, no image
      "http://127.0.0.1:1/art.png",                    // nothing listens
      "file://" + (ContentDir() / "art/rgb.png").string(),  // not a web address
      "ftp://127.0.0.1/art.png",
      "",
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    // A new capture for each address, so exactly one line is expected every time, not a growing
    // list.
    CapturedLog log("is invalid!");
    auto download = Nft().CreateTexture2DAsync(address, {});
    Finish(download);
    EXPECT_EQ(download.Result(), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"URL: " + address + " is invalid!"}));
  }
  engine::CancellationTokenSource cancel;
  cancel.Cancel();
  CapturedLog log("is invalid!");
  auto cancelled = Nft().CreateTexture2DAsync(Url("art/rgb.png"), cancel.Token());
  // No Finish is needed: the token was cancelled before the call, and the task ends at its first
  // check without the loop running. Cancelling is not a failed download, so nothing is logged.
  EXPECT_EQ(cancelled.Status(), engine::TaskStatus::Canceled);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(NFTServiceTest, HeaderDataIsTheFirstBytesAndWholeDataTheBody) {
  auto head = Nft().DownloadHeaderData(Url("art/notes.txt"), 4);
  Finish(head);
  ASSERT_TRUE(head.Result());
  EXPECT_EQ(head.Result()->Text(), "0123");
  auto whole = Nft().DownloadNFTHandlerData(Url("art/notes.txt"));
  Finish(whole);
  ASSERT_TRUE(whole.Result());
  EXPECT_EQ(whole.Result()->Text(), "0123456789 not an image");
  // Past the end: what there is.
  auto longer = Nft().DownloadHeaderData(Url("art/notes.txt"), 100);
  Finish(longer);
  ASSERT_TRUE(longer.Result());
  // The file has 23 bytes, so a request for 100 gives all 23 and still counts as a success.
  EXPECT_EQ(longer.Result()->Text(), "0123456789 not an image");

  // Four roads to null: a missing file asked for whole, the same by range (the error page is not
  // passed off as header bytes), a file address, and a range of 0 bytes. All are started before
  // the first is waited for.
  auto missing = Nft().DownloadNFTHandlerData(Url("art/missing.png"));
  auto missingHead = Nft().DownloadHeaderData(Url("art/missing.png"), 100);
  auto local = Nft().DownloadNFTHandlerData("file://" + (ContentDir() / "art/notes.txt").string());
  auto empty = Nft().DownloadHeaderData(Url("art/notes.txt"), 0);
  Finish(missing);
  Finish(missingHead);
  Finish(local);
  Finish(empty);
  EXPECT_EQ(missing.Result(), nullptr);
  EXPECT_EQ(missingHead.Result(), nullptr);
  EXPECT_EQ(local.Result(), nullptr);
  EXPECT_EQ(empty.Result(), nullptr);
}

TEST_F(NFTServiceTest, BytesDecodeThroughTheQueueOrAtOnceWithTheFilesChannels) {
  auto queued = Nft().CreateTexture2DAsync(Png(2, 1, 4, 9), {});
  Finish(queued);
  ASSERT_TRUE(queued.Result());
  EXPECT_EQ(queued.Result()->format(), engine::TextureFormat::RGBA32);
  // One channel stays one channel here, while the grey image downloaded by address above became
  // RGB24.
  auto grey = Nft().CreateTexture2D(Png(2, 2, 1, 5));
  ASSERT_TRUE(grey);
  EXPECT_EQ(grey->format(), engine::TextureFormat::R8);
  // Two channels, grey with alpha, are a readable image in a form this path refuses, so it throws.
  // Bytes that are no image at all give null instead.
  EXPECT_THROW(Nft().CreateTexture2D(Png(2, 2, 2, 5)), engine::NotSupportedException);
  const std::string noImage = "plain";
  EXPECT_EQ(Nft().CreateTexture2D(std::vector<uint8_t>(noImage.begin(), noImage.end())), nullptr);
}

}  // namespace
}  // namespace hv
