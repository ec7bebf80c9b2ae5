/*
 * Runs the static downloads against real peers: an nginx serving a temporary directory, a loopback
 * server with a slow answer, and files read through file addresses. A test starts a task, lets
 * FinishTransfer drive the loop until it completes, and only then reads the result. Tasks expected
 * to end without a transfer are checked straight after the call, with no loop run in between.
 */
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "Base/ServiceLocator.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/Cache/FileIO.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Testing.h"
#include "engine/Net/NetTestPeers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using hv::NetworkServiceDownloads;
namespace nettest = engine::nettest;

// Target of the JSON tests. bad.json holds a string where `entries` needs a list of ints, so
// reading it must fail; list.json has an extra key that must be ignored.
struct Listing {
  std::vector<int> entries;
};
HV_RECORD(Listing, entries)

// Runs a task to its end on the wall clock: transfers complete on curl's threads.
template <class T>
void FinishTransfer(const engine::Task<T>& task) {
  // ASSERT_TRUE needs a function returning void, so the helper hands nothing back and callers read
  // the task themselves. A transfer that is not done in 20 seconds fails the test.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(20)));
}

// Fills the served directory before each test and skips the test, with the reason, on a machine
// where nginx does not start.
class NetworkServiceDownloadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("small.txt", "0123456789abcdefghij");
    content.Write("list.json", R"({"entries":[1,2,3],"unknown":"x"})");
    content.Write("bad.json", R"({"entries":"no"})");
    // 6 << 20 is 6,291,456 bytes, enough to arrive in many pieces.
    big.resize(6 << 20);
    // The letters repeat every 26 bytes, which does not line up with power-of-two blocks: the
    // block at 16384 starts with 'e' (16384 % 26 is 4), the first with 'a'. Swapped neighbours
    // would show in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
    content.Write("big.bin", big);
    auto image = engine::Texture2D::Create(4, 2);
    // Eight pixels for 4 x 2, all of one colour, so a check may read any position whatever the row
    // order.
    image->SetPixels32(std::vector<engine::Color8>(8, engine::Color8{10, 20, 30, 255}));
    const auto png = image->EncodeToPNG();
    content.Write("image.png", std::string(png.begin(), png.end()));
    if (!nginx.Start(content.Path())) GTEST_SKIP() << nginx.Problem();
  }

  // Members are destroyed in reverse order: nginx goes before the directory it serves, and the
  // loop goes last.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_;
  nettest::TempDir content;
  nettest::NginxPeer nginx;
  std::string big;
};

TEST_F(NetworkServiceDownloadsTest, ABigDownloadReportsRisingProgressOncePerFrame) {
  std::vector<float> seen;
  auto task = NetworkServiceDownloads::DownloadByteArrayAsync(nginx.Url("/big.bin"), [&](float p) { seen.push_back(p); });
  FinishTransfer(task);
  ASSERT_TRUE(task.Result().has_value());
  EXPECT_EQ(std::string(task.Result()->begin(), task.Result()->end()), big);
  ASSERT_FALSE(seen.empty());
  // Equal neighbours pass; only a falling value fails. Since the values are in order, checking the
  // first against 0 and the last against 1 bounds them all.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_GE(seen.front(), 0.0f);
  EXPECT_LE(seen.back(), 1.0f);
}

TEST_F(NetworkServiceDownloadsTest, ARangeAsksForTheFirstBytesAndMinusOneForTheWholeBody) {
  // The last argument is the range: 10 of the file's 20 bytes.
  auto first = NetworkServiceDownloads::DownloadAsync<engine::BufferDownloadHandler>(nginx.Url("/small.txt"), {}, -1, {}, 10);
  FinishTransfer(first);
  ASSERT_TRUE(first.Result());
  EXPECT_EQ(first.Result()->Text(), "0123456789");
  auto whole = NetworkServiceDownloads::DownloadAsync<engine::BufferDownloadHandler>(nginx.Url("/small.txt"));
  FinishTransfer(whole);
  ASSERT_TRUE(whole.Result());
  EXPECT_EQ(whole.Result()->Text(), "0123456789abcdefghij");
}

// Bitwise CRC-32 of PNG chunks, so a test can rewrite a header.
uint32_t Crc32(const uint8_t* data, size_t n) {
  // PNG's CRC starts with all bits set and is inverted at the end.
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the lowest bit is set and 0 otherwise, so the constant is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST_F(NetworkServiceDownloadsTest, AnIconIsDecodedAtTheSizeShownAndAnOversizedOneIsRefused) {
  // 1024 x 256, red on the left half and blue on the right.
  auto wide = engine::Texture2D::Create(1024, 256);
  std::vector<engine::Color8> pixels(1024 * 256);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // i % 1024 is the column, so the colour changes at column 512 in every row.
    pixels[i] = i % 1024 < 512 ? engine::Color8{255, 0, 0, 255} : engine::Color8{0, 0, 255, 255};
  }
  wide->SetPixels32(pixels);
  const auto widePng = wide->EncodeToPNG();
  content.Write("wide.png", std::string(widePng.begin(), widePng.end()));
  // A real 1 x 1 picture whose header claims 4096 x 4096: refused before any pixel is made.
  auto one = engine::Texture2D::Create(1, 1)->EncodeToPNG();
  // Writes `v` with its highest byte first, as PNG stores numbers: 4096 becomes 00 00 10 00.
  const auto put = [&](size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) one[at + k] = static_cast<uint8_t>(v >> (24 - 8 * k));
  };
  put(16, 4096);  // IHDR data begins at 16: width, then height
  put(20, 4096);
  // The checksum covers the 4 bytes of the chunk type and 13 of data, 17 from offset 12, and is
  // stored right behind them at 29. It must be computed after both sizes are written, or the
  // header would be corrupt rather than merely too large.
  put(29, Crc32(&one[12], 17));
  content.Write("huge.png", std::string(one.begin(), one.end()));

  auto shown = NetworkServiceDownloads::DownloadIconAsync(nginx.Url("/wide.png"), 64);
  FinishTransfer(shown);
  ASSERT_TRUE(shown.Result());
  EXPECT_EQ(shown.Result()->width(), 64);
  // 256 * 64 / 1024 is 16.
  EXPECT_EQ(shown.Result()->height(), 16);
  // Opposite corners lie far from the seam, which falls at column 32 after scaling, so filtering
  // leaves their colours pure.
  EXPECT_EQ(shown.Result()->GetPixel32(0, 0), (engine::Color8{255, 0, 0, 255}));
  EXPECT_EQ(shown.Result()->GetPixel32(63, 15), (engine::Color8{0, 0, 255, 255}));

  auto small = NetworkServiceDownloads::DownloadIconAsync(nginx.Url("/image.png"), 64);
  FinishTransfer(small);
  ASSERT_TRUE(small.Result());
  // 4 is already within 64, and ScaleToFit does not enlarge.
  EXPECT_EQ(small.Result()->width(), 4);
  EXPECT_EQ(small.Result()->GetPixel32(3, 1), (engine::Color8{10, 20, 30, 255}));

  // The claimed 4096 x 4096 is 16,777,216 pixels, above the limit of 4,194,304.
  auto huge = NetworkServiceDownloads::DownloadIconAsync(nginx.Url("/huge.png"), 64);
  FinishTransfer(huge);
  EXPECT_FALSE(huge.Result());
}

TEST_F(NetworkServiceDownloadsTest, TextRecordsAndImagesComeBackAndFailuresGiveNone) {
  // The text overload does not look at the content, so a body that is no JSON comes back as it is.
  auto text = NetworkServiceDownloads::DownloadJsonAsync(nginx.Url("/small.txt"));
  FinishTransfer(text);
  EXPECT_EQ(text.Result(), "0123456789abcdefghij");

  auto record = NetworkServiceDownloads::DownloadJsonAsync<Listing>(nginx.Url("/list.json"));
  FinishTransfer(record);
  ASSERT_TRUE(record.Result());
  EXPECT_EQ(record.Result()->entries, (std::vector<int>{1, 2, 3}));
  auto badRecord = NetworkServiceDownloads::DownloadJsonAsync<Listing>(nginx.Url("/bad.json"));
  FinishTransfer(badRecord);
  EXPECT_EQ(badRecord.Result(), nullptr);

  auto image = NetworkServiceDownloads::DownloadTexture2DAsync(nginx.Url("/image.png"));
  FinishTransfer(image);
  ASSERT_TRUE(image.Result());
  EXPECT_EQ(image.Result()->width(), 4);
  EXPECT_EQ(image.Result()->GetPixel32(1, 1).g, 20);
  // This transfer succeeds; it is the decoding that finds no picture and gives null.
  auto notImage = NetworkServiceDownloads::DownloadTexture2DAsync(nginx.Url("/small.txt"));
  FinishTransfer(notImage);
  EXPECT_EQ(notImage.Result(), nullptr);
  auto noAddress = NetworkServiceDownloads::DownloadTexture2DAsync("");
  EXPECT_TRUE(noAddress.IsCompleted());
  EXPECT_EQ(noAddress.Result(), nullptr);

  auto missing = NetworkServiceDownloads::DownloadByteArrayAsync(nginx.Url("/missing.bin"));
  FinishTransfer(missing);
  EXPECT_FALSE(missing.Result().has_value());
  // BlockDownloadHandler fails the compile-time check on T, so the call returns null before a
  // transfer is made.
  auto otherKind = NetworkServiceDownloads::DownloadAsync<engine::BlockDownloadHandler>(nginx.Url("/small.txt"));
  EXPECT_TRUE(otherKind.IsCompleted());
  EXPECT_EQ(otherKind.Result(), nullptr);
}

TEST_F(NetworkServiceDownloadsTest, CachedFilesReadBackThroughFileAddressesWhateverTheirNames) {
  engine::apptest::TempDir local;
  // The name holds characters that mean something in an address: a literal "%20" that must not
  // turn into a space, a '#' that would start a fragment and a '?' that would start a query.
  const std::string path = (local.path() / "a%20b c#d?.glb").string();
  // The temporary stream is closed at the end of this statement, so the bytes are in the file
  // before the read starts.
  std::ofstream(path, std::ios::binary) << "model bytes";
  auto read = NetworkServiceDownloads::DownloadByteArrayAsync(hv::FileIO::FileUrl(path));
  FinishTransfer(read);
  ASSERT_TRUE(read.Result().has_value());
  EXPECT_EQ(std::string(read.Result()->begin(), read.Result()->end()), "model bytes");
  auto missing = NetworkServiceDownloads::DownloadByteArrayAsync(hv::FileIO::FileUrl(path + ".gone"));
  FinishTransfer(missing);
  EXPECT_FALSE(missing.Result().has_value());
}

class SlowDownloadTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop;
  nettest::LoopbackHttpServer server;
};

TEST_F(SlowDownloadTest, AnAnswerSlowerThanTheTimeOutGivesNone) {
  const auto start = std::chrono::steady_clock::now();
  auto task = NetworkServiceDownloads::DownloadAsync<engine::BufferDownloadHandler>(server.Url("/slow"), {}, 1);
  FinishTransfer(task);
  EXPECT_EQ(task.Result(), nullptr);
  // The lower bound shows that the call waited for its one-second limit instead of failing at
  // once; 900 ms leaves room for timer rounding.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(SlowDownloadTest, CancellingAbortsWithProgressAndGivesNoneBeforeSendingWithout) {
  engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  // An already cancelled token without progress gives a plain null, not a cancelled task.
  auto before = NetworkServiceDownloads::DownloadAsync<engine::BufferDownloadHandler>(server.Url("/ok"), {}, -1,
                                                                                     cancelled.Token());
  ASSERT_TRUE(before.IsCompleted());
  EXPECT_EQ(before.Result(), nullptr);

  engine::CancellationTokenSource cts;
  int reports = 0;
  // The callback matters beyond counting: it is what makes the running transfer watch the token.
  auto running = NetworkServiceDownloads::DownloadAsync<engine::BufferDownloadHandler>(
      server.Url("/slow"), [&](float) { ++reports; }, -1, cts.Token());
  // Three frames bring at least three reports, checked at the end, while the slow answer is still
  // outstanding.
  engine::testing::RunFrames(3);
  EXPECT_FALSE(running.IsCompleted());
  cts.Cancel();
  FinishTransfer(running);
  EXPECT_TRUE(running.IsCanceled());
  EXPECT_GE(reports, 3);
}

}  // namespace
