/*
 * Checks decibel conversion, mixer groups, source playback, gain and the mix that reaches an
 * output device. The source tests share a fixture that sets up a frame loop with one listener,
 * then run frames through that loop so that the audio system itself moves playback on. Clips hold
 * one constant value at 100 frames per second, which lets positions and mixed samples be worked
 * out by hand. CaptureDevice stands in for a sound card where the samples matter.
 */
#include "engine/Audio/AudioListener.h"
#include "engine/Audio/AudioMixer.h"
#include "engine/Audio/AudioSource.h"
#include "engine/Audio/AudioSystem.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioClip;
using engine::AudioMath;
using engine::AudioMixer;
using engine::AudioSource;

// With every sample equal, interpolation and looping cannot change the signal, so a mixed sample
// is simply `value` times the gain. The frame count is cut to a whole number: 0.2 s at 100 Hz
// gives 20 frames.
std::shared_ptr<AudioClip> Constant(float value, double seconds, int rate = 100, int channels = 1) {
  const auto frames = static_cast<size_t>(seconds * rate);
  return std::make_shared<AudioClip>("constant", channels, rate,
                                     std::vector<float>(frames * static_cast<size_t>(channels), value));
}

TEST(AudioMath, VolumeToDecibelClampsAtTheFloorAndAtZero) {
  // Half volume is 20 × log10(0.5) = -6.0206 dB. The floor of -80 dB corresponds to 0.0001, and
  // zero or negative volumes land there too instead of reaching the logarithm's infinity.
  const std::pair<float, float> cases[] = {{0.f, -80.f}, {0.0001f, -80.f}, {0.5f, -6.0206f},
                                           {1.f, 0.f},   {2.f, 0.f},       {-1.f, -80.f}};
  for (auto [volume, db] : cases) EXPECT_NEAR(AudioMath::LinearToDecibel(volume), db, 1e-3f) << volume;
  EXPECT_NEAR(AudioMath::DecibelToLinear(-6.0206f), 0.5f, 1e-4f);
  // The floor converts back to exactly 0, not 0.0001, so a volume of zero is true silence after
  // the round trip.
  EXPECT_EQ(AudioMath::DecibelToLinear(-80.f), 0.f);
  EXPECT_EQ(AudioMath::DecibelToLinear(0.f), 1.f);
}

TEST(AudioMixer, FindsGroupsByPathAndMultipliesParentGains) {
  AudioMixer mixer;
  mixer.AddGroup("Master/BGM");
  mixer.AddGroup("Master/BGMExtra");
  mixer.AddGroup("Master/SE/UI");
  // The five are Master, BGM, BGMExtra, SE and UI.
  ASSERT_EQ(mixer.GroupCount(), 5u);  // parents made on the way
  auto bgm = mixer.FindMatchingGroups("Master/BGM");
  ASSERT_EQ(bgm.size(), 1u) << "a longer name is not a sub-path";
  EXPECT_EQ(bgm.front()->name(), "BGM");
  // A match takes in the group itself and those below it, here SE and UI.
  EXPECT_EQ(mixer.FindMatchingGroups("Master/SE").size(), 2u);
  EXPECT_TRUE(mixer.FindMatchingGroups("Other").empty());

  mixer.ExposeParameter("SEVolume", "Master/SE");
  EXPECT_TRUE(mixer.SetFloat("SEVolume", AudioMath::LinearToDecibel(0.5f)));
  mixer.FindGroup("Master")->SetVolumeDecibel(AudioMath::LinearToDecibel(0.5f));
  // UI is left at full gain, so its result is Master 0.5 × SE 0.5 = 0.25.
  EXPECT_NEAR(mixer.FindGroup("Master/SE/UI")->EffectiveGain(), 0.25f, 1e-4f);
  float db = 0.f;
  EXPECT_TRUE(mixer.GetFloat("SEVolume", db));
  EXPECT_NEAR(db, -6.02f, 0.01f);
  EXPECT_FALSE(mixer.SetFloat("Missing", 0.f));
  EXPECT_TRUE(mixer.ClearFloat("SEVolume"));
  // Clearing the parameter undoes only the halving of SE; Master's 0.5 still applies.
  EXPECT_NEAR(mixer.FindGroup("Master/SE")->EffectiveGain(), 0.5f, 1e-4f);
}

TEST(AudioMixer, FromJsonRefusesMalformedMixers) {
  auto mixer = AudioMixer::FromJson(R"({"name":"M","groups":["Master","Master/BGM"],"exposed":{"BGMVolume":"Master/BGM"}})");
  EXPECT_EQ(mixer->name(), "M");
  EXPECT_TRUE(mixer->SetFloat("BGMVolume", -10.f));
  // In order: not an object, cut-off text, a child whose parent is not listed, a parameter exposed
  // for an unknown group, and a group that is not a string. Unlike AddGroup, loading does not make
  // the missing parent.
  for (const char* text : {"[]", "{", R"({"groups":["Master/BGM"]})", R"({"groups":["Master"],"exposed":{"V":"Nope"}})",
                           R"({"groups":[1]})"}) {
    EXPECT_THROW(AudioMixer::FromJson(text), engine::FormatException) << text;
  }
}

class AudioSourceTest : public ::testing::Test {
 protected:
  // Members are initialised in the order declared, so the loop must stay first: the listener is
  // created after it.
  engine::testing::TestLoop loop;
  engine::SceneObject* listenerObject = engine::SceneObject::Create("Listener");
  engine::AudioListener* listener = listenerObject->AddComponent<engine::AudioListener>();

  AudioSource* MakeSource(engine::Vector3 at = {}) {
    auto* o = engine::SceneObject::Create("Source");
    o->transform().SetPosition(at);
    auto* s = o->AddComponent<AudioSource>();
    // Keeps enabling a source from starting its clip, so playback begins only where a test calls
    // Play.
    s->SetPlayOnAwake(false);
    return s;
  }
};

TEST_F(AudioSourceTest, PlaybackAdvancesOnTheClockAndEndsUnlessLooping) {
  auto clip = Constant(0.f, 1.0);
  AudioSource* once = MakeSource();
  AudioSource* looping = MakeSource();
  looping->SetLoop(true);
  for (auto* s : {once, looping}) {
    s->SetClip(clip);
    s->Play();
  }
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_NEAR(once->time(), 0.5f, 0.05f);
  EXPECT_TRUE(once->isPlaying());

  once->Pause();
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_NEAR(once->time(), 0.5f, 0.05f) << "a paused source holds its place";
  EXPECT_FALSE(once->isPlaying());
  once->UnPause();

  // The clip had 0.5 s left when it was paused, so 0.7 s more takes it past its end.
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_FALSE(once->isPlaying());
  // Ending puts the position back to 0 instead of leaving it at the clip's length.
  EXPECT_EQ(once->time(), 0.f);
  EXPECT_TRUE(looping->isPlaying());
  // The looping source was never paused: after 1.5 s in all it has wrapped to about 0.5 s.
  EXPECT_LT(looping->time(), 1.f);
}

TEST_F(AudioSourceTest, PitchScalesThePaceAndTimeScaleDoesNot) {
  AudioSource* s = MakeSource();
  s->SetClip(Constant(0.f, 2.0));
  s->SetPitch(2.f);
  // A scale of 0 stops scaled time, so any progress must come from unscaled time: 0.5 s × pitch 2
  // gives 1 s of clip.
  engine::Time::SetTimeScale(0.f);
  s->Play();
  engine::testing::RunFrames(15, 1.0 / 30);  // half a second of real time
  EXPECT_NEAR(s->time(), 1.f, 0.05f);
  engine::Time::SetTimeScale(1.f);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndCountAsPlaying) {
  AudioSource* s = MakeSource();
  s->PlayOneShot(Constant(0.f, 0.2));
  s->PlayOneShot(Constant(0.f, 0.5));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(s->clip(), nullptr) << "a one-shot does not assign the clip";
  engine::testing::AdvanceSeconds(0.3);
  // After 0.3 s the 0.2 s voice is gone and the 0.5 s one remains; the next 0.3 s ends that one as
  // well.
  EXPECT_EQ(s->ActiveOneShotCount(), 1u);
  EXPECT_TRUE(s->isPlaying());
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_FALSE(s->isPlaying());

  s->PlayOneShot(Constant(0.f, 1.0));
  s->Stop();
  EXPECT_FALSE(s->isPlaying()) << "Stop ends one-shots too";
}

TEST_F(AudioSourceTest, AClipDestroyedWhilePlayingEndsThePlayback) {
  AudioSource* s = MakeSource();
  auto clip = Constant(0.f, 1.0);
  s->SetClip(clip);
  s->Play();
  // The same clip plays both as the assigned one and as a one-shot, so a single Destroy has to end
  // both paths.
  s->PlayOneShot(clip);
  engine::testing::RunFrames(1);
  clip->Destroy();
  engine::testing::RunFrames(1);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, GainFollowsVolumeMixerDistanceAndMute) {
  auto& audio = engine::AudioSystem::Current();
  AudioMixer mixer;
  auto* se = mixer.AddGroup("Master/SE");
  AudioSource* s = MakeSource({0, 0, 29});
  s->SetRolloffMode(engine::AudioRolloffMode::Linear);
  s->SetMinDistance(8);
  s->SetMaxDistance(50);
  EXPECT_FLOAT_EQ(audio.GainOf(*s), 1.f) << "flat: distance does not matter";
  s->SetSpatialBlend(1.f);
  // (29 - 8) / (50 - 8) = 0.5 of the way, which leaves 1 - 0.5.
  EXPECT_NEAR(audio.GainOf(*s), 0.5f, 1e-5f);  // halfway between 8 and 50
  s->SetVolume(0.5f);
  s->SetOutputAudioMixerGroup(se);
  se->SetVolumeDecibel(AudioMath::LinearToDecibel(0.5f));
  // Volume 0.5 × group 0.5 × distance 0.5.
  EXPECT_NEAR(audio.GainOf(*s), 0.125f, 1e-4f);
  s->transform().SetPosition({0, 0, 4});
  EXPECT_NEAR(audio.GainOf(*s), 0.25f, 1e-4f) << "inside the minimum distance: full";
  s->transform().SetPosition({0, 0, 60});
  EXPECT_EQ(audio.GainOf(*s), 0.f);
  EXPECT_FLOAT_EQ(s->Attenuation(60), 0.f);
  s->SetRolloffMode(engine::AudioRolloffMode::Logarithmic);
  // Inverse roll-off: minimum distance 8 over distance 16.
  EXPECT_NEAR(s->Attenuation(16), 0.5f, 1e-5f);

  s->transform().SetPosition({0, 0, 4});
  s->SetMute(true);
  EXPECT_EQ(audio.GainOf(*s), 0.f);
  s->SetMute(false);
  listener->SetEnabled(false);
  EXPECT_EQ(audio.GainOf(*s), 0.f) << "no listener, nothing heard";
}

// Keeps what it is given for inspection. Its 100 Hz matches the clips' rate, so at pitch 1 one
// output frame takes exactly one clip frame.
class CaptureDevice : public engine::AudioOutputDevice {
 public:
  int SampleRate() const override { return 100; }
  bool WantsSamples() const override { return true; }
  void Write(std::span<const float> mix) override { written.insert(written.end(), mix.begin(), mix.end()); }
  std::vector<float> written;
};

TEST_F(AudioSourceTest, TheMixReachesAnOutputDeviceThatTakesSamples) {
  auto device = std::make_unique<CaptureDevice>();
  // Ownership moves to the audio system below, so this pointer is good only while the device stays
  // installed there.
  CaptureDevice* capture = device.get();
  engine::AudioSystem::Current().SetOutputDevice(std::move(device));
  AudioSource* heard = MakeSource();
  AudioSource* muted = MakeSource();
  muted->SetMute(true);
  heard->SetVolume(0.5f);
  for (auto* s : {heard, muted}) {
    s->SetClip(Constant(0.5f, 10.0));
    s->Play();
  }
  engine::testing::RunFrames(3, 0.1);
  ASSERT_EQ(capture->written.size(), 60u);  // 0.3 s at 100 Hz, two channels
  // The heard source gives 0.5 × volume 0.5 and the muted one adds nothing. That is below the
  // limiter's ceiling, so it arrives unchanged.
  for (float v : capture->written) EXPECT_NEAR(v, 0.25f, 1e-5f);
}

// Two sounds together would reach 1.3 of full scale: the limiter holds the mix
// under its ceiling, and gives a quiet sound back unchanged once the loud one ends.
TEST_F(AudioSourceTest, TheMixNeverClipsAndAQuietMixPassesUnchanged) {
  auto device = std::make_unique<CaptureDevice>();
  CaptureDevice* capture = device.get();
  engine::AudioSystem::Current().SetOutputDevice(std::move(device));
  AudioSource* music = MakeSource();
  AudioSource* click = MakeSource();
  music->SetClip(Constant(0.5f, 10.0));
  // Lasts exactly the three frames of 0.1 s run below.
  click->SetClip(Constant(0.8f, 0.3));
  music->Play();
  click->Play();
  // 0.5 and 0.8 together: 1.3 of full scale.
  engine::testing::RunFrames(3, 0.1);
  ASSERT_FALSE(capture->written.empty());
  float loudest = 0.f;
  for (float v : capture->written) loudest = std::max(loudest, std::abs(v));
  EXPECT_LE(loudest, engine::AudioSystem::MixCeiling + 1e-6f);
  // The lower bound shows that the limiter turns the mix down to its ceiling and no further.
  EXPECT_GT(loudest, engine::AudioSystem::MixCeiling - 0.01f);
  // The click is over: within half a second the music is heard as it is.
  capture->written.clear();
  engine::testing::RunFrames(10, 0.1);
  ASSERT_GE(capture->written.size(), 20u);
  EXPECT_NEAR(capture->written.back(), 0.5f, 1e-3f);
  EXPECT_NEAR(engine::AudioSystem::Current().limiterGain(), 1.f, 1e-3f);
}

}  // namespace
