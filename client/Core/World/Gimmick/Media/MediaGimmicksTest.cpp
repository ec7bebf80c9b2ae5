/*
 * Exercises the sound, emote, audio trigger and video components against a test service scope.
 * Settings are changed through the SettingsService while a component is live, and the engine
 * source or video player is read back to see the change arrive. Trigger events are raised by
 * calling the receivers directly, so no physics step is involved.
 */
#include "Core/World/Gimmick/Media/AnimationGimmick.h"
#include "Core/World/Gimmick/Media/AudioTrigger.h"
#include "Core/World/Gimmick/Media/PlaySoundGimmick.h"
#include "Core/World/Gimmick/Media/VideoPlayer.h"

#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "AV/AudioSettingsService.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"

#include "engine/Audio/AudioClip.h"
#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

namespace {

using engine::SceneObject;

class MediaGimmicksTest : public ::testing::Test {
 protected:
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
};

TEST_F(MediaGimmicksTest, SoundSourceIsThreeDimensionalToItsDistanceAndFollowsTheSettings) {
  auto* node = SceneObject::Create("Fountain");
  auto* sound = hv::testing::Injected(node->AddComponent<hv::PlaySoundGimmick>());
  hv::OptionMasterData::Media info;
  info.volume = 0.5f;
  info.distance = 20.f;
  // Called without Init, so no clip is downloaded; the source is set up with a null one.
  sound->SetupAudioSource(info);
  engine::AudioSource* source = sound->Source();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->spatialBlend(), 1.f);
  EXPECT_FALSE(source->loop());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->Attenuation(0.5f), 1.f) << "full volume within 1 m";
  // The fall-off runs from 1 m to 20 m: at 10.5 m it is 1 - (10.5 - 1) / (20 - 1) = 0.5.
  EXPECT_NEAR(source->Attenuation(10.5f), 0.5f, 1e-4f) << "linear in between";
  EXPECT_FLOAT_EQ(source->Attenuation(25.f), 0.f) << "inaudible beyond the distance";
  EXPECT_FLOAT_EQ(source->dopplerLevel(), 0.f);
  auto* settings = hv::ServiceLocator::Get<hv::SettingsService>();
  settings->SetFloat(hv::SettingsKey::SeVolume, 0.5f);
  // The entry's volume of 0.5 times the setting of 0.5.
  EXPECT_FLOAT_EQ(source->volume(), 0.25f);
  settings->SetBool(hv::SettingsKey::SeMute, true);
  EXPECT_TRUE(source->mute());
}

TEST_F(MediaGimmicksTest, AnimationGimmickPlaysItsEmoteOnlyWhenAnotherIsCurrent) {
  auto* controller = SceneObject::Create("Actions")->AddComponent<hv::testing::FakeEmotePlayer>();
  auto* gimmick = SceneObject::Create("Bench")->AddComponent<hv::AnimationGimmick>();
  gimmick->SetEmoteId("emote-sit");
  gimmick->SetEmoteController(controller);
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  gimmick->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(controller->CurrentEmoteId(), "emote-sit");
  engine::testing::RunFrames(1);
  // Enter and stay both lead to PlayEmote, so a second play would be counted here if the running
  // emote were not checked.
  gimmick->CharacterTriggerStay(*actor);
  EXPECT_EQ(controller->plays, 1) << "the same emote is not started again while it plays";
  // Once the emote has ended, the character still standing there starts it again through the stay
  // event.
  controller->Stop();
  engine::testing::RunFrames(1);
  gimmick->CharacterTriggerStay(*actor);
  EXPECT_EQ(controller->plays, 2);
}

TEST_F(MediaGimmicksTest, AudioTriggerPlaysWhileATargetLayerObjectIsInside) {
  auto* zone = SceneObject::Create("Zone");
  auto* collider = zone->AddComponent<engine::BoxCollider>();
  collider->SetTrigger(true);
  auto* player = SceneObject::Create("Music")->AddComponent<hv::AudioPlayer>();
  auto* trigger = SceneObject::Create("Trigger")->AddComponent<hv::AudioTrigger>();
  trigger->SetAudioPlayer(player);
  trigger->SetTargetLayer("Player");
  trigger->SetAudioPlayCollider(collider);
  // The relay was added to the zone's object by binding the collider, as the trigger sits on
  // another object.
  auto* relay = zone->GetComponent<hv::TriggerEventRelay>();
  ASSERT_NE(relay, nullptr);

  auto* walker = SceneObject::Create("Walker");
  walker->SetLayer(engine::Layers::NameToLayer("Player"));
  auto* walkerCollider = walker->AddComponent<engine::SphereCollider>();
  // The ball keeps its default layer, so neither its entry nor its exit may touch the player.
  auto* ball = SceneObject::Create("Ball");
  auto* ballCollider = ball->AddComponent<engine::SphereCollider>();
  relay->OnTriggerBegin(*ballCollider);
  EXPECT_FALSE(player->IsPlaying()) << "other layers change nothing";
  relay->OnTriggerBegin(*walkerCollider);
  EXPECT_TRUE(player->IsPlaying());
  relay->OnTriggerEnd(*ballCollider);
  EXPECT_TRUE(player->IsPlaying());
  relay->OnTriggerEnd(*walkerCollider);
  EXPECT_FALSE(player->IsPlaying());

  auto* other = SceneObject::Create("OtherZone")->AddComponent<engine::BoxCollider>();
  trigger->SetAudioPlayCollider(other);
  // The old relay is still there and still publishes, but the trigger has dropped its
  // subscriptions.
  relay->OnTriggerBegin(*walkerCollider);
  EXPECT_FALSE(player->IsPlaying()) << "rebinding leaves the old collider";
  other->object().GetComponent<hv::TriggerEventRelay>()->OnTriggerBegin(*walkerCollider);
  EXPECT_TRUE(player->IsPlaying());
  // The player is still on at this point, so the stop can only come from OnDestroy.
  engine::DestroyNow(&trigger->object());
  EXPECT_FALSE(player->IsPlaying()) << "destroying the trigger stops its player";
}

TEST_F(MediaGimmicksTest, VideoTracksTakeScreenVolumeTimesVideoVolumeAndMuteLive) {
  engine::VideoInfo video;
  video.length = 10;
  video.audioTrackCount = 2;
  engine::VideoSources::Current().Add("https://cdn.example.test/screen.mp4", video);
  auto* settings = hv::ServiceLocator::Get<hv::SettingsService>();
  settings->SetFloat(hv::SettingsKey::ScreenVolume, 0.8f);
  auto* obj = SceneObject::Create("Screen");
  // Kept inactive until the record is applied: OnStart launches Run, which gives up at once when
  // there is no record.
  obj->SetActive(false);
  auto* engineVideo = obj->AddComponent<engine::VideoPlayer>();
  auto* video_ = hv::testing::Injected(obj->AddComponent<hv::VideoPlayer>());
  hv::VideoMasterData data("screen");
  data.uri = "https://cdn.example.test/screen.mp4";
  data.volume = 0.5f;
  data.autoplay = true;
  video_->Apply(data);
  // An absent record must leave the one above in place; the volumes below depend on it.
  video_->Apply(std::nullopt);
  obj->SetActive(true);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return engineVideo->isPlaying(); }, 100));
  // Screen volume 0.8 times video volume 0.5, the same on both tracks.
  EXPECT_FLOAT_EQ(engineVideo->GetDirectAudioVolume(0), 0.4f);
  EXPECT_FLOAT_EQ(engineVideo->GetDirectAudioVolume(1), 0.4f);
  EXPECT_TRUE(engineVideo->isLooping());
  settings->SetBool(hv::SettingsKey::ScreenMute, true);
  EXPECT_TRUE(engineVideo->GetDirectAudioMute(0));
  EXPECT_TRUE(engineVideo->GetDirectAudioMute(1));
  // 0.2 times 0.5 gives 0.1; the volume still follows while the tracks are muted.
  settings->SetFloat(hv::SettingsKey::ScreenVolume, 0.2f);
  EXPECT_FLOAT_EQ(engineVideo->GetDirectAudioVolume(1), 0.1f);
}

}  // namespace
