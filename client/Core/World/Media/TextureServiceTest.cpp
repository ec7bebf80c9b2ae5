/*
 * Checks the order, cancellation, outcomes and pixel layout of texture requests by putting a
 * recording decoder in the service and stepping frames by hand. A test queues PNG bytes built in
 * memory and then pumps the loop until the request's task completes, because a queued request
 * starts only in a frame update and its texture is made back on the main thread. The recorder is
 * used by the test thread and the worker threads at once, so its state sits behind a mutex or in
 * atomics.
 */
#include "Core/World/Media/TextureService.h"

#include "Core/World/Media/MediaTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace hv {
namespace {

using TexturePtr = std::shared_ptr<engine::Texture2D>;

// A w x 1 PNG of `comp` channels, every byte `value`.
std::vector<uint8_t> Png(int w, int comp, uint8_t value = 90, int h = 1) {
  // The channel count goes before the height in this helper but after it in SolidPng, so the
  // arguments are reordered here.
  return testing::SolidPng(w, h, comp, value);
}

// Steps frames, letting wall-clock time pass for the worker pool, until pred holds.
bool Pump(const std::function<bool()>& pred) {
  return engine::testing::RunUntilReal(pred, std::chrono::seconds(10));
}

// Records what the worker pool decodes (by image width) and how many decode at once;
// with `hold`, each decode waits until Release.
class RecordingDecoder {
 public:
  explicit RecordingDecoder(bool hold = false) : hold_(hold) {}
  TextureService::ImageDecoder Decoder() {
    // The returned function holds a bare pointer to this recorder, which must therefore outlive
    // each decode started with it.
    return [this](std::span<const uint8_t> bytes) {
      const int now = ++running_;
      int seen = maxRunning_.load();
      // Raises the maximum without a lock. A failed exchange reloads `seen`, so the loop ends once
      // the stored value is at least `now`: with now 2 and seen 1 it stores 2, with seen 2 it
      // stores nothing.
      while (now > seen && !maxRunning_.compare_exchange_weak(seen, now)) {
      }
      auto image = TextureService::Decode(bytes);
      {
        std::unique_lock lock(mutex_);
        // Recorded before the wait, so a test can tell that a decode has begun while it is still
        // held. Width 0 stands for bytes that gave no image.
        widths_.push_back(image ? image->width : 0);
        changed_.notify_all();
        // Waiting gives up the mutex, which lets Widths and Release run meanwhile. A Release that
        // came earlier is not lost, since the flag is looked at before sleeping.
        changed_.wait(lock, [this] { return !hold_ || released_; });
      }
      --running_;
      return image;
    };
  }
  std::vector<int> Widths() {
    std::lock_guard lock(mutex_);
    // A copy made under the lock, as a worker may still append to the vector.
    return widths_;
  }
  void Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  int MaxRunning() const { return maxRunning_; }

 private:
  bool hold_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> widths_;
  bool released_ = false;
  std::atomic<int> running_{0}, maxRunning_{0};
};

class TextureServiceTest : public ::testing::Test {
 protected:
  TextureService& Service() { return *ServiceLocator::Get<TextureService>(); }

  // Declared before the services, so the loop is built first and is still there while they are
  // torn down.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(TextureServiceTest, RequestsQueuedInOneFrameStartInLaterFramesOneAtATimeInOrder) {
  RecordingDecoder recorder(/*hold=*/true);
  Service().SetImageDecoder(recorder.Decoder());
  std::vector<engine::Task<TexturePtr>> tasks;
  // The widths 1, 2 and 3 tell the requests apart in the recorder.
  for (int w : {1, 2, 3}) tasks.push_back(Service().CreateTexture2DAsync(Png(w, 3), {}));
  EXPECT_EQ(Service().WaitingTaskCount(), 3u);

  // The frame in which each request left the queue.
  std::vector<int> startFrames;
  size_t waiting = 3;
  // The frame limit ends the loop even if the queue gets stuck.
  for (int frame = 1; frame < 3000 && !tasks.back().IsCompleted(); ++frame) {
    engine::testing::RunFrames(1);
    const size_t now = Service().WaitingTaskCount();
    // The subtraction is unsigned: a queue that grew would wrap to a huge number and fail here
    // too.
    ASSERT_LE(waiting - now, 1u) << "two requests started in frame " << frame;
    if (now < waiting) startFrames.push_back(frame);
    waiting = now;
    if (frame == 5) {
      // The first decode is still held: nothing else has started.
      ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !recorder.Widths().empty(); }));
      EXPECT_EQ(Service().WaitingTaskCount(), 2u);
      recorder.Release();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(Pump([&] { return tasks.back().IsCompleted(); }));
  ASSERT_EQ(startFrames.size(), 3u);
  EXPECT_EQ(startFrames[0], 1);
  EXPECT_LT(startFrames[0], startFrames[1]);
  EXPECT_LT(startFrames[1], startFrames[2]);
  EXPECT_EQ(recorder.Widths(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(recorder.MaxRunning(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tasks[i].Result()->width(), i + 1);
  EXPECT_FALSE(Service().IsRunning());
}

TEST_F(TextureServiceTest, ARequestCancelledInTheQueueEndsAtOnceAndNeverDecodes) {
  RecordingDecoder recorder;
  Service().SetImageDecoder(recorder.Decoder());
  engine::CancellationTokenSource cancel;
  auto first = Service().CreateTexture2DAsync(Png(1, 3), {});
  auto dropped = Service().CreateTexture2DAsync(Png(2, 3), cancel.Token());
  auto last = Service().CreateTexture2DAsync(Png(3, 3), {});
  // One frame takes the first request off the queue, so the cancellation below meets one that is
  // still waiting.
  engine::testing::RunFrames(1);
  ASSERT_TRUE(Service().IsRunning());
  cancel.Cancel();
  // No frame is stepped in between: the token's callback completes the request by itself.
  EXPECT_TRUE(dropped.IsCompleted());
  EXPECT_EQ(dropped.Status(), engine::TaskStatus::Canceled);
  ASSERT_TRUE(Pump([&] { return last.IsCompleted(); }));
  // Width 2 is absent because the run looks at the token before it calls the decoder.
  EXPECT_EQ(recorder.Widths(), (std::vector<int>{1, 3}));
  EXPECT_EQ(first.Result()->width(), 1);
  EXPECT_EQ(last.Result()->width(), 3);
}

TEST_F(TextureServiceTest, ACancellationDuringTheDecodeLeavesNoTextureAndTheQueueGoesOn) {
  RecordingDecoder recorder(/*hold=*/true);
  Service().SetImageDecoder(recorder.Decoder());
  const int liveBefore = engine::Texture::LiveCount();
  engine::CancellationTokenSource cancel;
  auto held = Service().CreateTexture2DAsync(Png(4, 4), cancel.Token());
  auto next = Service().CreateTexture2DAsync(Png(5, 4), {});
  // Waits until the decode of width 4 is under way, so that the cancellation falls in the middle
  // of it and not in the queue.
  ASSERT_TRUE(Pump([&] { return !recorder.Widths().empty(); }));
  cancel.Cancel();
  EXPECT_EQ(held.Status(), engine::TaskStatus::Canceled);
  // The decode under way holds the slot: the next one waits for it.
  engine::testing::RunFrames(3);
  EXPECT_EQ(Service().WaitingTaskCount(), 1u);
  // Once let go, the decode ends and the token is looked at again before a texture is made, so
  // width 4 leaves none.
  recorder.Release();
  ASSERT_TRUE(Pump([&] { return next.IsCompleted(); }));
  EXPECT_EQ(next.Result()->width(), 5);
  EXPECT_EQ(engine::Texture::LiveCount(), liveBefore + 1);  // only the next one's
  EXPECT_EQ(recorder.MaxRunning(), 1);
}

TEST_F(TextureServiceTest, TheFilesChannelsDecideTheTextureAndBrokenBytesTheOutcome) {
  auto badCrc = Png(2, 3);
  // The start of the file stays intact, so the bytes still count as an image and fail as a broken
  // one instead of giving null.
  badCrc[badCrc.size() - 20] ^= 0xFF;  // inside IDAT's CRC or data
  const std::string text = "not an image";
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int channels;  // 0: null texture; -1: NotSupportedException; -2: ImageDecodeException
    // Read only in the rows that expect a texture.
    engine::TextureFormat format = engine::TextureFormat::R8;
  };
  const std::vector<Case> cases = {
      {"grey", Png(2, 1), 1, engine::TextureFormat::R8},
      {"rgb", Png(2, 3), 3, engine::TextureFormat::RGB24},
      {"rgba", Png(2, 4), 4, engine::TextureFormat::RGBA32},
      {"grey and alpha", Png(2, 2), -1},
      {"no image", std::vector<uint8_t>(text.begin(), text.end()), 0},
      {"bad CRC", badCrc, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto making = Service().CreateTexture2DAsync(c.bytes, {});
    ASSERT_TRUE(Pump([&] { return making.IsCompleted(); }));
    if (c.channels == -1) {
      // Result rethrows the exception the run handed to the completion source.
      EXPECT_THROW(making.Result(), engine::NotSupportedException);
    } else if (c.channels == -2) {
      EXPECT_THROW(making.Result(), engine::ImageDecodeException);
    } else if (c.channels == 0) {
      EXPECT_EQ(making.Result(), nullptr);
    } else {
      const TexturePtr& t = making.Result();
      ASSERT_TRUE(t);
      EXPECT_EQ(t->format(), c.format);
      // One byte per channel, so RGB24 must give 3.
      EXPECT_EQ(engine::BytesPerPixel(t->format()), c.channels);
      EXPECT_EQ(t->mipmapCount(), 1);
      EXPECT_FALSE(t->isLinear());
      EXPECT_EQ(t->GetRawTextureData()[0], 90);
    }
  }
}

TEST_F(TextureServiceTest, TheDecodeStepPutsTheBottomRowFirst) {
  // Top row 10, bottom row 200, as the file stores them.
  const std::vector<uint8_t> png = testing::PngOf(2, 2, 1, {10, 10, 200, 200});
  auto making = Service().CreateTexture2DWithThreadPool(png, {});
  ASSERT_TRUE(Pump([&] { return making.IsCompleted(); }));
  // One channel makes one byte per pixel, so the two rows simply change places.
  EXPECT_EQ(making.Result()->GetRawTextureData(), (std::vector<uint8_t>{200, 200, 10, 10}));
  engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  auto refused = Service().CreateTexture2DWithThreadPool(png, cancelled.Token());
  // The first token check ends the call before any decode is scheduled, hence no pumping.
  EXPECT_EQ(refused.Status(), engine::TaskStatus::Canceled);
}

TEST(TextureServiceCompare, ComparesThePngEncodings) {
  auto a = engine::Texture2D::Create(2, 2);
  auto same = a->Copy(false);
  auto other = a->Copy(false);
  other->SetPixel(1, 1, engine::Color(1, 0, 0, 1));
  auto gone = a->Copy(false);
  // The pointer stays non-null, so this covers the check for a destroyed texture rather than the
  // null check.
  gone->Destroy();
  EXPECT_TRUE(TextureService::CompareTextures(a, a));
  EXPECT_TRUE(TextureService::CompareTextures(a, same));
  EXPECT_FALSE(TextureService::CompareTextures(a, other));
  EXPECT_FALSE(TextureService::CompareTextures(a, engine::Texture2D::Create(2, 3)));
  EXPECT_FALSE(TextureService::CompareTextures(a, nullptr));
  // Two missing textures do not count as equal.
  EXPECT_FALSE(TextureService::CompareTextures(nullptr, nullptr));
  EXPECT_FALSE(TextureService::CompareTextures(a, gone));
}

}  // namespace
}  // namespace hv
