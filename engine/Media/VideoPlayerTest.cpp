/*
 * Drives a VideoPlayer through preparation, playback and teardown on a test frame loop, without
 * decoding a real video. The fixture lists one address that prepares and one that fails, and each
 * test then steps frames by hand and checks state, event counts and times. Awaited preparations go
 * through a helper coroutine that turns the way they end into a string, so a test can compare it
 * after the frames have run.
 */
#include "engine/Async/Waits.h"
#include "engine/Core/Testing.h"
#include "engine/Media/VideoPlayer.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The loop member is constructed before the constructor body runs, so the table and the scene
// object are set up with that loop in place. The player is a plain pointer to a component of its
// object and must not be used once that object is destroyed.
struct VideoPlayerTest : ::testing::Test {
  VideoPlayerTest() {
    VideoSources::Current().Add("file:///intro.mp4", {2.0, 30, 640, 360, 2});
    VideoSources::Current().AddFailure("file:///broken.mp4", "unsupported codec");
    player = SceneObject::Create("Screen")->AddComponent<VideoPlayer>();
  }
  engine::testing::TestLoop loop;
  VideoPlayer* player;
};

// The string stays empty while the wait is pending, which tests rely on, and it must outlive the
// task because the coroutine writes through the pointer.
Task<void> Await(Task<void> t, std::string* outcome) {
  try {
    co_await std::move(t);
    *outcome = "done";
  } catch (const VideoException& e) {
    *outcome = std::string("error: ") + e.what();
  } catch (const OperationCanceledException&) {
    *outcome = "canceled";
  }
}

}  // namespace

TEST_F(VideoPlayerTest, FailedPreparationRaisesItsErrorAndEndsTheWait) {
  std::vector<std::string> errors;
  int completed = 0;
  // The returned handle is dropped here, yet the handler stays subscribed; only disposing the
  // handle removes it.
  player->AddErrorReceived([&](VideoPlayer&, const std::string& m) { errors.push_back(m); });
  player->AddPrepareCompleted([&](VideoPlayer&) { ++completed; });
  player->SetUrl("file:///broken.mp4");
  std::string outcome;
  auto waiting = Await(player->PrepareAsync(), &outcome);
  EXPECT_TRUE(player->isPreparing());
  EXPECT_TRUE(errors.empty());  // never inside the call
  engine::testing::RunFrames(2);
  EXPECT_EQ(errors, (std::vector<std::string>{"unsupported codec"}));
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(waiting.IsCompleted());
  EXPECT_EQ(outcome, "error: unsupported codec");
  EXPECT_FALSE(player->isPrepared());

  player->SetUrl("file:///missing.mp4");  // an unknown address fails too
  std::string second;
  auto again = Await(player->PrepareAsync(), &second);
  engine::testing::RunFrames(1);
  EXPECT_EQ(second, "error: cannot open video 'file:///missing.mp4'");
}

TEST_F(VideoPlayerTest, PreparationCompletesThenPlaysLoopsAndStops) {
  int completed = 0, loops = 0;
  player->AddPrepareCompleted([&](VideoPlayer& p) {
    ++completed;
    EXPECT_DOUBLE_EQ(p.length(), 2.0);
  });
  player->AddLoopPointReached([&](VideoPlayer&) { ++loops; });
  player->SetUrl("file:///intro.mp4");
  std::string outcome;
  auto waiting = Await(player->PrepareAsync(), &outcome);
  engine::testing::RunFrames(1);
  EXPECT_EQ(outcome, "done");
  EXPECT_EQ(completed, 1);
  // 2.0 s at 30 frames a second gives 60.
  EXPECT_EQ(player->frameCount(), 60);
  EXPECT_EQ(player->audioTrackCount(), 2);

  player->Play();
  engine::testing::RunFrames(30, 0.05);  // 1.5 s
  EXPECT_NEAR(player->time(), 1.5, 1e-6);
  player->Pause();
  engine::testing::RunFrames(10, 0.05);
  EXPECT_NEAR(player->time(), 1.5, 1e-6);
  EXPECT_TRUE(player->isPaused());
  player->SetLooping(true);
  player->Play();
  // 20 frames of 0.05 s add 1.0 s to 1.5 s; the 2.5 s wraps at the length of 2.0 s, and the
  // overshoot of 0.5 s is kept.
  engine::testing::RunFrames(20, 0.05);  // past the end once
  EXPECT_EQ(loops, 1);
  EXPECT_NEAR(player->time(), 0.5, 1e-6);
  EXPECT_TRUE(player->isPlaying());

  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->time(), 0.0);
}

TEST_F(VideoPlayerTest, PlayBeforePreparationPlaysOnceReadyAndStopsAtTheEnd) {
  int loops = 0;
  player->AddLoopPointReached([&](VideoPlayer&) { ++loops; });
  player->SetUrl("file:///intro.mp4");
  player->Play();
  EXPECT_FALSE(player->isPlaying());
  engine::testing::RunFrames(1);
  EXPECT_TRUE(player->isPlaying());
  // 2.5 s of frames pass a 2.0 s video: without looping the time is held at the length, and the
  // loop point is still raised once.
  engine::testing::RunFrames(50, 0.05);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_DOUBLE_EQ(player->time(), 2.0);
  EXPECT_EQ(loops, 1);
}

TEST_F(VideoPlayerTest, AwaitedPreparationEndsOnCancellationOrDestroy) {
  player->SetUrl("file:///intro.mp4");
  CancellationTokenSource cts;
  std::string first, second;
  auto a = Await(player->PrepareAsync(cts.Token()), &first);
  auto b = Await(player->PrepareAsync(), &second);
  // Both waits share one preparation, but cancelling the token ends only the first, and does so
  // before any frame runs.
  cts.Cancel();
  EXPECT_EQ(first, "canceled");
  EXPECT_TRUE(second.empty());
  DestroyNow(&player->object());
  EXPECT_EQ(second, "canceled");
  engine::testing::RunFrames(2);  // the pending preparation finds its player gone
}

TEST_F(VideoPlayerTest, TrackVolumesAndMutesAreKeptPerTrack) {
  EXPECT_FLOAT_EQ(player->GetDirectAudioVolume(0), 1.f);
  player->SetDirectAudioVolume(1, 0.25f);
  // 3 is above the range and reads back as 1.
  player->SetDirectAudioVolume(0, 3.f);
  player->SetDirectAudioMute(1, true);
  EXPECT_FLOAT_EQ(player->GetDirectAudioVolume(1), 0.25f);
  EXPECT_FLOAT_EQ(player->GetDirectAudioVolume(0), 1.f);
  EXPECT_TRUE(player->GetDirectAudioMute(1));
  EXPECT_FALSE(player->GetDirectAudioMute(0));
}
