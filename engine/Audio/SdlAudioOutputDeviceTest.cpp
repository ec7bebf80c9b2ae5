#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioRingBuffer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Audio/SdlAudioOutputDevice.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <thread>
#include <vector>

namespace {

using engine::AudioRingBuffer;

std::vector<float> Ramp(size_t n, float from = 1.f) {
  std::vector<float> v(n);
  std::iota(v.begin(), v.end(), from);
  return v;
}

TEST(AudioRingBuffer, WrapsAroundAndKeepsFramesInOrder) {
  AudioRingBuffer ring(2, 4);
  std::vector<float> out(4);
  EXPECT_EQ(ring.Write(Ramp(6)), 3u);
  EXPECT_EQ(ring.Read(out), 2u);
  EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4}));
  // Two more frames fit at the end and wrap to the start.
  EXPECT_EQ(ring.Write(Ramp(6, 7)), 3u);
  std::vector<float> rest(8);
  EXPECT_EQ(ring.Read(rest), 4u);
  EXPECT_EQ(rest, (std::vector<float>{5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(ring.QueuedFrames(), 0u);
  EXPECT_EQ(ring.deliveredFrames(), 6u);
}

TEST(AudioRingBuffer, UnderrunPlaysSilenceAndOverrunDropsTheNewest) {
  AudioRingBuffer ring(2, 3);
  EXPECT_EQ(ring.Write(Ramp(10)), 3u) << "the fourth and fifth frames do not fit";
  EXPECT_EQ(ring.droppedFrames(), 2u);
  std::vector<float> out(10, -1.f);
  EXPECT_EQ(ring.Read(out), 3u);
  EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 5, 6, 0, 0, 0, 0}));
  EXPECT_EQ(ring.underrunFrames(), 2u);

  // A partial trailing frame is never queued, so the channels cannot swap.
  EXPECT_EQ(ring.Write(Ramp(3)), 1u);
  std::vector<float> two(2);
  ring.Read(two);
  EXPECT_EQ(two, (std::vector<float>{1, 2}));
  EXPECT_THROW(AudioRingBuffer(0, 4), engine::ArgumentException);
}

TEST(AudioRingBuffer, OneWriterAndOneReaderOnTwoThreadsLoseNothingThatFit) {
  constexpr size_t kFrames = 200000;
  AudioRingBuffer ring(1, 256);
  std::vector<float> got;
  got.reserve(kFrames);
  std::thread reader([&] {
    std::vector<float> block(64);
    while (got.size() < kFrames) {
      const size_t n = ring.Read(block);
      got.insert(got.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
    }
  });
  // The writer retries what did not fit, so every frame must arrive once, in order.
  for (size_t next = 0; next < kFrames;) {
    float chunk[50];
    const size_t n = std::min<size_t>(50, kFrames - next);
    for (size_t i = 0; i < n; ++i) chunk[i] = static_cast<float>(next + i);
    next += ring.Write(std::span<const float>(chunk, n));
  }
  reader.join();
  for (size_t i = 0; i < kFrames; ++i) ASSERT_EQ(got[i], static_cast<float>(i)) << i;
}

// SDL's dummy driver consumes samples at the real rate without a sound card.
class SdlAudioDummy : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    if (previous) previous_ = previous;
    hadPrevious_ = previous != nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override {
    if (hadPrevious_) {
      setenv("SDL_AUDIODRIVER", previous_.c_str(), 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
    }
  }
  std::string previous_;
  bool hadPrevious_ = false;
};

TEST_F(SdlAudioDummy, PlaysAClipFromTheMixerToTheCard) {
  engine::testing::TestLoop loop;
  std::string error;
  auto device = engine::SdlAudioOutputDevice::Open(&error);
  ASSERT_TRUE(device) << error;
  EXPECT_EQ(device->driverName(), "dummy");
  EXPECT_GT(device->SampleRate(), 0);
  EXPECT_GE(device->Channels(), 1);
  const engine::AudioRingBuffer& ring = device->ring();
  const int rate = device->SampleRate();
  engine::AudioSystem::Current().SetOutputDevice(std::move(device));

  engine::SceneObject::Create("Listener")->AddComponent<engine::AudioListener>();
  auto* source = engine::SceneObject::Create("Source")->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  std::vector<float> tone(4800);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  source->SetClip(std::make_shared<engine::AudioClip>("tone", 1, 48000, tone));
  source->Play();
  // A tenth of a second of frames: the mix of the whole clip goes into the ring.
  engine::testing::AdvanceSeconds(0.1);
  EXPECT_EQ(ring.droppedFrames(), 0u);
  // The card takes it within a real half second (the dummy driver plays in real time).
  const uint64_t want = static_cast<uint64_t>(rate / 10 - rate / 100);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (ring.deliveredFrames() < want && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_GE(ring.deliveredFrames(), want);
  engine::AudioSystem::Current().SetOutputDevice(nullptr);  // closes the card before the loop goes
}

TEST_F(SdlAudioDummy, AnUnknownDriverIsAnErrorNotACrash) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  std::string error;
  EXPECT_FALSE(engine::SdlAudioOutputDevice::Open(&error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
