/*
 * Drives two zone gimmicks by calling their trigger methods on a fake character, then reads the
 * effect from the repositories they write to. Vibrations are recorded by a fake service registered
 * before each test, and timed effects run out as the test advances the loop's clock.
 */
#include "Core/World/Gimmick/Status/ChangeAudibleDistanceGimmick.h"
#include "Core/World/Gimmick/Status/ChangeStatusGimmick.h"

#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/Services/User/UserRepository.h"

#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::SceneObject;
using hv::PlayerStatusType;

class StatusGimmicksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pointer is kept beside the registration so that a test can read the recorded calls.
    vibration_ = new hv::VibrationServiceFake();
    hv::ServiceLocator::Add<hv::IVibrationService>(vibration_);
  }
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  hv::VibrationServiceFake* vibration_ = nullptr;
  hv::testing::FakeCharacterActor* actor_ = hv::testing::FakeCharacterActor::Create("Player");
};

TEST_F(StatusGimmicksTest, AudibleDistanceIsTruncatedWhileInsideAndDefaultAfterLeaving) {
  engine::apptest::TempDir dir;
  // The default path is set before the user repository starts, so that preferences opened through
  // it from here on lie in the temporary directory.
  engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
  hv::UserRepository::Init();
  auto* zone = hv::testing::Injected(SceneObject::Create("Stage")->AddComponent<hv::ChangeAudibleDistanceGimmick>());
  // 12.9 must give 12, where rounding would give 13. The next two values must leave that setting
  // alone: one is infinite, the other finite but above the largest 32-bit int, 2147483647.
  zone->SetDistance(12.9f);
  zone->SetDistance(std::numeric_limits<float>::infinity());
  zone->SetDistance(3e9f);
  zone->CharacterTriggerStay(*actor_);
  EXPECT_EQ(hv::UserRepository::GetInstance()->UserData()->CustomAudibleDistance(), 12);
  zone->CharacterTriggerExit(*actor_);
  EXPECT_EQ(hv::UserRepository::GetInstance()->UserData()->CustomAudibleDistance(), -1);
}

TEST_F(StatusGimmicksTest, StatusLastsItsTimeFromTheFirstEntryAndEveryEntryVibrates) {
  auto* fire = hv::testing::Injected(SceneObject::Create("Lava")->AddComponent<hv::ChangeStatusGimmick>());
  fire->SetStatusType(PlayerStatusType::Fire);
  fire->SetTime(3);
  auto* status = hv::PlayerStatusRepository::GetOrCreateInstance();
  fire->CharacterTriggerEnter(*actor_, nullptr);
  EXPECT_TRUE(status->GetStatus(PlayerStatusType::Fire));
  engine::testing::AdvanceSeconds(1);
  fire->CharacterTriggerEnter(*actor_, nullptr);
  EXPECT_EQ(vibration_->Calls(), (std::vector<hv::VibrationType>{hv::VibrationType::ImpactHeavy,
                                                                  hv::VibrationType::ImpactHeavy}));
  // The clock now reaches 2.9 s after the first entry and then 3.1 s, either side of the 3 s
  // limit. Had the entry at 1 s restarted the time, the status would last until 4 s and the check
  // at 3.1 s would fail.
  engine::testing::AdvanceSeconds(1.9);
  EXPECT_TRUE(status->GetStatus(PlayerStatusType::Fire));
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_FALSE(status->GetStatus(PlayerStatusType::Fire)) << "not extended by the second entry";
  EXPECT_FALSE(fire->IsInStatus());
}

TEST_F(StatusGimmicksTest, StatusEndsOnTimeEvenWhenTheZoneIsGone) {
  auto* poison = hv::testing::Injected(SceneObject::Create("Swamp")->AddComponent<hv::ChangeStatusGimmick>());
  poison->SetStatusType(PlayerStatusType::Poison);
  poison->SetTime(2);
  poison->CharacterTriggerEnter(*actor_, nullptr);
  // The zone goes while its 2 s status is still running, so the expiry cannot depend on the
  // component being alive.
  engine::DestroyNow(&poison->object());
  engine::testing::AdvanceSeconds(2.1);
  EXPECT_FALSE(hv::PlayerStatusRepository::GetOrCreateInstance()->GetStatus(PlayerStatusType::Poison));
}

}  // namespace
