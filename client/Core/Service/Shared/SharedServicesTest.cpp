/*
 * Checks the tap feedback, the numbering of the sound effect ids and the once-per-run review
 * request. The service locator and the review requester keep process-wide state, so the tests that
 * touch either one reset it at their start and again at their end.
 */
#include "AV/StandInSoundEffectService.h"
#include "AV/StandInVibrationService.h"
#include "App/Data/SEID.h"
#include "Core/Service/Shared/AVPlayerService.h"
#include "Core/Service/Shared/WorldApplicationServices.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hv {
namespace {

TEST(AVPlayerServiceTest, TapVibratesLightlyThenPlaysTheTapSoundEachTime) {
  // A failed ASSERT leaves a test before its last line, so the start does not rely on an earlier
  // test's closing reset.
  ServiceLocator::ResetForTesting();
  auto* sounds = new StandInSoundEffectService();
  auto* vibration = new StandInVibrationService();
  ServiceLocator::Add<ISoundEffectService>(sounds);
  ServiceLocator::Add<IVibrationService>(vibration);
  auto* av = ServiceLocator::Get<AVPlayerService>();
  av->Tap();
  av->Tap();
  ASSERT_EQ(vibration->Calls().size(), 2u);
  EXPECT_EQ(vibration->Calls()[0], VibrationType::ImpactLight);
  ASSERT_EQ(sounds->Calls().size(), 2u);
  EXPECT_EQ(sounds->Calls()[1].seId, 57);
  EXPECT_EQ(sounds->Calls()[1].volumeScale, 1.f);
  ServiceLocator::ResetForTesting();
}

TEST(SoundEffectIdsTest, IdsArePositionsInTheMasterWithTheMineSwitchLast) {
  // Positions count from 0, so an entry inserted in the middle shifts the ids after it and fails
  // here; the tap test's 57 would change as well.
  EXPECT_EQ(SEID::SeActionJump, 0);
  EXPECT_EQ(SEID::SeChestOpen, 29);
  EXPECT_EQ(SEID::SeOpenDoor, 48);
  EXPECT_EQ(SEID::SeUiTap01, 57);
  EXPECT_EQ(SEID::SeWaterSplash, 62);
  EXPECT_EQ(SEID::SeMineSwitch, 63);
  EXPECT_EQ(BGMID::Bgm01, 0);
}

TEST(WorldReviewRequesterTest, AsksOncePerRunAlsoAfterAFailure) {
  engine::testing::TestLoop loop;
  int asked = 0;
  core::ReviewRequester::ResetForTesting([&asked]() -> engine::Task<void> {
    ++asked;
    throw std::runtime_error("store unavailable");
    // Never reached, but it makes the lambda a coroutine, so the exception is kept in the task and
    // comes out at first.Result().
    co_return;
  });
  auto first = core::ReviewRequester::ShowReviewDialog();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return first.IsCompleted(); }));
  EXPECT_THROW(first.Result(), std::runtime_error);
  auto second = core::ReviewRequester::ShowReviewDialog();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return second.IsCompleted(); }));
  EXPECT_EQ(asked, 1);
  // Drops the stored lambda, which refers to the local variable asked, before that variable goes
  // out of scope.
  core::ReviewRequester::ResetForTesting();
}

}  // namespace
}  // namespace hv
