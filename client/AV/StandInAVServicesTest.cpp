#include "AV/StandInSoundEffectService.h"
#include "AV/StandInVibrationService.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

using hv::ServiceLocator;

class StandInAVServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { ServiceLocator::ResetForTesting(); }
  void TearDown() override { ServiceLocator::ResetForTesting(); }
  engine::testing::TestLoop loop_;
};

TEST_F(StandInAVServicesTest, StandInsAppearOnFirstUseAndRecordCalls) {
  hv::ISoundEffectService::Current().PlayPackageCommonSE(3);
  hv::ISoundEffectService::Current().PlaySE(57, 1.0f);
  hv::IVibrationService::Current().Vibrate(hv::VibrationType::Selection);

  // Get must find what Current() registered; the cast gives null if it is any other type.
  auto* sound = dynamic_cast<hv::StandInSoundEffectService*>(ServiceLocator::Get<hv::ISoundEffectService>());
  auto* vibration = dynamic_cast<hv::StandInVibrationService*>(ServiceLocator::Get<hv::IVibrationService>());
  ASSERT_NE(sound, nullptr);
  ASSERT_NE(vibration, nullptr);
  using Call = hv::StandInSoundEffectService::Call;
  EXPECT_EQ(sound->Calls(), (std::vector<Call>{{3, 1.0f, true}, {57, 1.0f, false}}));
  EXPECT_EQ(vibration->Calls(), (std::vector<hv::VibrationType>{hv::VibrationType::Selection}));
}

TEST_F(StandInAVServicesTest, RegisteredServiceReplacesTheStandIn) {
  struct Silent : hv::IVibrationService {
    void Vibrate(hv::VibrationType) override { ++count; }
    int count = 0;
  };
  auto* silent = new Silent();
  ServiceLocator::Add<hv::IVibrationService>(silent);
  hv::IVibrationService::Current().Vibrate(hv::VibrationType::ImpactLight);
  EXPECT_EQ(silent->count, 1);
  // Pins the number, because the enum value is passed to the device plug-in as an int.
  EXPECT_EQ(static_cast<int32_t>(hv::VibrationType::Selection), 8);
}

}  // namespace
