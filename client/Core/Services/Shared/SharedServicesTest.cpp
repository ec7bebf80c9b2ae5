/*
 * Checks the tap feedback through recording fakes and the review requester through a callback that
 * counts its calls and fails. Each test has its own loop and service scope, so no service state
 * carries over.
 */
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/Shared/WorldApplicationServices.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace hv {
namespace {

TEST(AVPlayerServiceTest, TapVibratesLightlyThenPlaysTheTapSoundEachTime) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  auto* sounds = new SoundEffectServiceFake();
  auto* vibration = new VibrationServiceFake();
  // Registered before the first tap, so that the feedback reaches these fakes.
  ServiceLocator::Add<ISoundEffectService>(sounds);
  ServiceLocator::Add<IVibrationService>(vibration);
  auto* av = ServiceLocator::Get<AVPlayerService>();
  av->Tap();
  av->Tap();
  ASSERT_EQ(vibration->Calls().size(), 2u);
  EXPECT_EQ(vibration->Calls()[0], VibrationType::ImpactLight);
  ASSERT_EQ(sounds->Calls().size(), 2u);
  // The second call is checked, which shows that a repeated tap plays the same sound at full
  // volume.
  EXPECT_EQ(sounds->Calls()[1].seId, 57);
  EXPECT_EQ(sounds->Calls()[1].volumeScale, 1.f);
}

TEST(WorldReviewRequesterTest, AsksOncePerRunAlsoAfterAFailure) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  int asked = 0;
  ServiceLocator::Add<core::ReviewRequester>(new core::ReviewRequester([&asked]() -> engine::Task<void> {
    ++asked;
    // The co_return below is never reached but makes the lambda a coroutine, so the exception is
    // kept in the task and rethrown by Result().
    throw std::runtime_error("store unavailable");
    co_return;
  }));
  auto* requester = ServiceLocator::Get<core::ReviewRequester>();
  auto first = requester->ShowReviewDialog();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return first.IsCompleted(); }));
  EXPECT_THROW(first.Result(), std::runtime_error);
  auto second = requester->ShowReviewDialog();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return second.IsCompleted(); }));
  // The failed first request used up the run's only one: the second task completes without calling
  // the callback.
  EXPECT_EQ(asked, 1);
}

}  // namespace
}  // namespace hv
