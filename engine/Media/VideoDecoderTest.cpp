#include "engine/Async/Waits.h"
#include "engine/Audio/AudioClip.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Core/Testing.h"
#include "engine/Media/VideoDecoder.h"
#include "engine/Media/VideoPlayer.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace engine;

namespace {

// 96x64 test pattern, 10 frames a second for 2 s, with a 440 Hz tone at 22050 Hz.
std::string Clip() { return std::string(HV_SOURCE_ROOT) + "/engine/Media/testdata/clip.mp4"; }

bool WaitForFrame(VideoDecoder& decoder, double time, VideoFrame& frame) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    if (decoder.TakeFrame(time, frame)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

}  // namespace

TEST(VideoDecoderTest, ReadsTheHeaderPicturesAndSoundOfAnMp4) {
  auto decoder = VideoDecoder::Open(Clip(), {.allowFiles = true});
  EXPECT_EQ(decoder->info().width, 96);
  EXPECT_EQ(decoder->info().height, 64);
  EXPECT_NEAR(decoder->info().length, 2.0, 0.15);
  EXPECT_NEAR(decoder->info().frameRate, 10.0, 0.01);
  EXPECT_EQ(decoder->info().audioTrackCount, 1);

  // The first picture is decoded by Open: a start from the beginning has it at once.
  decoder->Start(0);
  VideoFrame frame;
  ASSERT_TRUE(decoder->TakeFrame(0.0, frame));
  EXPECT_EQ(frame.width, 96);
  EXPECT_EQ(frame.rgba.size(), 96u * 64 * 4);
  EXPECT_NEAR(frame.time, 0.0, 0.01);
  size_t lit = 0;
  for (size_t i = 0; i < frame.rgba.size(); i += 4) lit += frame.rgba[i] + frame.rgba[i + 1] + frame.rgba[i + 2] > 60;
  EXPECT_GT(lit, frame.rgba.size() / 8);  // the test pattern, not a black frame
  EXPECT_EQ(frame.rgba[3], 255);

  // The queue is bounded: the decoder waits for the reader instead of running ahead.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_LE(decoder->decodedFrames(), 1 + VideoDecoder::QueueLength);
  // Taking a later time passes over the frames in between and counts them dropped.
  ASSERT_TRUE(WaitForFrame(*decoder, 0.45, frame));
  EXPECT_NEAR(frame.time, 0.4, 0.01);
  EXPECT_EQ(decoder->droppedFrames(), 3u);

  decoder->Seek(1.5);
  ASSERT_TRUE(WaitForFrame(*decoder, 1.55, frame));
  EXPECT_NEAR(frame.time, 1.5, 0.01);

  // A start elsewhere passes over that first picture and decodes from its own time,
  // again from the first on a start anew.
  auto later = VideoDecoder::Open(Clip(), {.allowFiles = true});
  later->Start(1.0);
  ASSERT_TRUE(WaitForFrame(*later, 1.05, frame));
  EXPECT_NEAR(frame.time, 1.0, 0.01);
  later->Start(0);
  ASSERT_TRUE(WaitForFrame(*later, 0.05, frame));
  EXPECT_NEAR(frame.time, 0.0, 0.01);

  auto audio = VideoDecoder::DecodeAudio(Clip(), {.allowFiles = true});
  ASSERT_TRUE(audio);
  EXPECT_EQ(audio->frequency, 22050);
  EXPECT_EQ(audio->channels, 1);
  EXPECT_NEAR(static_cast<double>(audio->samples.size()) / 22050, 2.0, 0.1);
}

TEST(VideoDecoderTest, RefusesWhatItMustNotOrCannotPlay) {
  const auto dir = std::filesystem::temp_directory_path() / "video-decoder-test";
  std::filesystem::create_directories(dir);
  const auto text = (dir / "notes.mp4").string();
  std::ofstream(text) << "these are no pictures";
  struct Case {
    std::string url;
    bool allowFiles;
  } cases[] = {
      {Clip(), false},                        // a local file for a player
      {"ftp://host.test/clip.mp4", true},     // a scheme that is not played
      {(dir / "missing.mp4").string(), true}, // nothing there
      {text, true},                           // no video inside
  };
  for (const Case& c : cases) {
    EXPECT_THROW(VideoDecoder::Open(c.url, {.allowFiles = c.allowFiles}), VideoException) << c.url;
  }
  EXPECT_TRUE(VideoDecoder::ProbeHeader(std::vector<uint8_t>{0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'}));
  EXPECT_FALSE(VideoDecoder::ProbeHeader(std::vector<uint8_t>{0x89, 'P', 'N', 'G', 0, 0, 0, 0}));
}

namespace {

// A 16-bit PCM WAV of `seconds` of a ramp per channel; the decoder reads any container.
std::string WriteWav(const std::string& name, int rate, int channels, double seconds) {
  const auto path = std::filesystem::temp_directory_path() / "video-decoder-test" / name;
  std::filesystem::create_directories(path.parent_path());
  const uint32_t frames = static_cast<uint32_t>(rate * seconds);
  const uint32_t dataBytes = frames * channels * 2;
  std::ofstream out(path, std::ios::binary);
  const auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out << "RIFF";
  u32(36 + dataBytes);
  out << "WAVEfmt ";
  u32(16), u16(1), u16(static_cast<uint16_t>(channels)), u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * 2)), u16(static_cast<uint16_t>(channels * 2)), u16(16);
  out << "data";
  u32(dataBytes);
  std::vector<int16_t> samples(static_cast<size_t>(frames) * channels);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i / channels) % 2000 * 8);
  out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 2));
  return path.string();
}

}  // namespace

TEST(VideoDecoderTest, DecodedSoundStaysWithinItsRateAndByteBudget) {
  // A high-rate stereo track comes back at the player's rate, whole.
  auto high = VideoDecoder::DecodeAudio(WriteWav("high.wav", 192000, 2, 1.0), {.allowFiles = true});
  ASSERT_TRUE(high);
  EXPECT_EQ(high->frequency, VideoLimits::MaxAudioRate);
  EXPECT_EQ(high->channels, 2);
  EXPECT_NEAR(static_cast<double>(high->samples.size()) / 2 / VideoLimits::MaxAudioRate, 1.0, 0.02);
  EXPECT_FALSE(high->cut);

  // Past the budget the track is cut, not refused, and what is kept is its beginning.
  const std::string longer = WriteWav("long.wav", 22050, 1, 3.0);
  auto cut = VideoDecoder::DecodeAudio(longer, {.allowFiles = true, .maxAudioBytes = 16384 * 4});
  ASSERT_TRUE(cut);
  EXPECT_TRUE(cut->cut);
  EXPECT_EQ(cut->samples.size(), 16384u);
  EXPECT_NEAR(cut->samples[1000], 1000 * 8 / 32768.0, 1e-3);
  auto whole = VideoDecoder::DecodeAudio(longer, {.allowFiles = true});
  ASSERT_TRUE(whole);
  EXPECT_FALSE(whole->cut);
  EXPECT_EQ(whole->samples.size(), 3u * 22050);
}

// A long track is decoded as it is taken, from where it was sent, and never more than
// a second ahead of what was taken.
TEST(VideoDecoderTest, StreamedSoundStartsWhereItIsSentAndHoldsASecondAhead) {
  const std::string track = WriteWav("stream.wav", 22050, 1, 40.0);
  auto sound = VideoSound::Open(track, {.allowFiles = true});
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->channels(), 1);
  EXPECT_EQ(sound->frequency(), 22050);
  const auto phaseOf = [](float sample) { return std::lround(sample * 32768.0 / 8); };  // the ramp's frame mod 2000
  std::vector<float> buffer(4096);
  for (const double at : {10.0, 31.5, 0.0}) {
    sound->Start(at);
    size_t got = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (got == 0 && std::chrono::steady_clock::now() < until) {
      got = sound->Take(buffer);
      if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GT(got, 0u) << at;
    const long expected = std::lround(at * 22050) % 2000;
    EXPECT_LE(std::abs(phaseOf(buffer[0]) - expected), 2) << at;
    // In order, no frame lost between takes.
    for (size_t k = 1; k < got; ++k) EXPECT_EQ((phaseOf(buffer[k - 1]) + 1) % 2000, phaseOf(buffer[k])) << at;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LE(sound->Queued(), static_cast<size_t>(VideoSound::AheadSeconds * 22050) + 4096) << at;
  }
  // Taken to the end, the track ends.
  sound->Start(39.0);
  size_t total = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!sound->AtEnd() && std::chrono::steady_clock::now() < until) {
    total += sound->Take(buffer);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(sound->AtEnd());
  EXPECT_NEAR(static_cast<double>(total), 22050.0, 64.0);
}

TEST(VideoDecoderTest, PlayerShowsDecodedPicturesInItsTargetAndPlaysTheSound) {
  engine::testing::TestLoop loop;
  VideoSources::Current().SetDecoding(true, true);
  auto* player = SceneObject::Create("Screen")->AddComponent<VideoPlayer>();
  auto target = Texture2D::Create(2, 2);
  player->SetTargetTexture(target);
  player->SetUrl(Clip());
  player->SetLooping(true);
  player->Play();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return player->isPlaying(); }));
  EXPECT_EQ(player->width(), 96);
  EXPECT_EQ(player->audioTrackCount(), 1);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return player->framesShown() > 0; }));
  EXPECT_EQ(target->width(), 96);
  EXPECT_EQ(target->height(), 64);
  auto* sound = player->GetComponent<AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
  // The source plays a ring of two seconds that the stream fills: the tone reaches it.
  ASSERT_NE(sound->clip(), nullptr);
  EXPECT_EQ(sound->clip()->samples(), 2 * 22050);
  const auto heard = [&] {
    for (float v : sound->clip()->Data()) {
      if (std::abs(v) > 0.05f) return true;
    }
    return false;
  };
  EXPECT_TRUE(engine::testing::RunUntilReal(heard));

  player->SetDirectAudioMute(0, true);
  player->Pause();
  engine::testing::RunFrames(1);
  EXPECT_TRUE(sound->mute());
  EXPECT_FALSE(sound->isPlaying());

  // A jump while paused still shows the picture of the new time.
  const uint64_t shown = player->framesShown();
  player->SetTime(1.2);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return player->framesShown() > shown; }));
}
