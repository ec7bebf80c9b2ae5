/*
 * Checks the state publishing of the audio player, the once-per-start rule of the particle sound
 * and the upright turning of the billboard. Each test builds its own scene objects under a fresh
 * TestLoop and, where components work per frame, advances them with RunFrames before looking at
 * the result.
 */
#include "Core/World/Gimmick/Media/AudioPlayer.h"
#include "Core/World/Gimmick/Media/Billboard.h"
#include "Core/World/Gimmick/Media/ParticleSE.h"

#include "AV/SoundEffectServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/Math/MathTestSupport.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::SceneObject;

TEST(AudioPlayerTest, PublishesOnlyRealStateChanges) {
  engine::testing::TestLoop loop;
  auto* player = SceneObject::Create("Music")->AddComponent<hv::AudioPlayer>();
  std::vector<hv::AudioPlayer::State> seen;
  auto sub = player->OnStateChangedObservable().Subscribe([&](hv::AudioPlayer* p) { seen.push_back(p->CurrentState()); });
  // The player starts stopped, so this Stop publishes nothing, as do the second Play and the last
  // Stop: five calls leave two entries.
  player->Stop();
  player->Play();
  player->Play();
  player->Stop();
  player->Stop();
  using S = hv::AudioPlayer::State;
  EXPECT_EQ(seen, (std::vector<S>{S::Play, S::Stop}));
  EXPECT_EQ(player->AudioFileSource(), hv::AudioPlayer::AudioFileSourceType::URL);
}

TEST(AudioPlayerTest, PlayOnAwakePlaysWhenEnabled) {
  engine::testing::TestLoop loop;
  auto* obj = SceneObject::Create("Music");
  // Inactive while the component is added, so the flag is set before OnEnable reads it.
  obj->SetActive(false);
  auto* player = obj->AddComponent<hv::AudioPlayer>();
  player->SetPlayOnAwake(true);
  EXPECT_FALSE(player->IsPlaying());
  obj->SetActive(true);
  EXPECT_TRUE(player->IsPlaying());
}

TEST(ParticleSETest, PlaysOncePerStartOfTheParticleSystem) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* sounds = new hv::SoundEffectServiceFake();
  hv::ServiceLocator::Add<hv::ISoundEffectService>(sounds);
  auto* obj = SceneObject::Create("Sparks");
  auto* particle = obj->AddComponent<engine::ParticleRenderer>();
  // Stopped first, so the frames below see an idle system and the sound stays armed.
  particle->Stop();
  auto* se = hv::TemplateLifetimeScope::Inject(obj->AddComponent<hv::ParticleSE>());
  se->SetSeid(hv::SE_ID::SeBurst);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(sounds->Calls().empty());
  particle->Play();
  engine::testing::RunFrames(5);
  ASSERT_EQ(sounds->Calls().size(), 1u) << "a system that keeps playing sounds once";
  EXPECT_EQ(sounds->Calls()[0].seId, hv::SEID::GetSEIDInt(hv::SE_ID::SeBurst));
  // A frame must pass while the system is stopped: OnUpdate rearms the sound only when it sees
  // that.
  particle->Stop();
  engine::testing::RunFrames(1);
  particle->Play();
  engine::testing::RunFrames(1);
  EXPECT_EQ(sounds->Calls().size(), 2u);

  se->SetSeid(hv::SE_ID::None);
  particle->Stop();
  engine::testing::RunFrames(1);
  particle->Play();
  engine::testing::RunFrames(1);
  EXPECT_EQ(sounds->Calls().size(), 2u) << "id -1 never plays";
}

TEST(BillboardTest, TurnsAboutTheVerticalAxisOnlyTowardsTheCamera) {
  engine::testing::TestLoop loop;
  auto* cam = SceneObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  // The camera is 50 units up, but the board takes its own height for the target, so the offset is
  // (10, 0, 0) and forward becomes (1, 0, 0).
  cam->transform().SetPosition({10, 50, 0});
  auto* board = SceneObject::Create("Board");
  board->AddComponent<hv::Billboard>();
  engine::testing::RunFrames(1);
  EXPECT_TRUE(engine::mathtest::Near(board->transform().forward(), engine::Vector3(1, 0, 0)));
  cam->transform().SetPosition({0, -3, -4});
  engine::testing::RunFrames(1);
  EXPECT_TRUE(engine::mathtest::Near(board->transform().forward(), engine::Vector3(0, 0, -1)));
}

}  // namespace
