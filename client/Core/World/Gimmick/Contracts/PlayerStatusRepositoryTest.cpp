/*
 * Checks, on a test loop whose time is advanced by hand, that a timed status ends on schedule with
 * a single callback, and that shutting the services down drops a pending clear.
 */
#include "Core/World/Gimmick/Contracts/PlayerStatusRepository.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

using hv::PlayerStatusType;

TEST(PlayerStatusRepositoryTest, TimedStatusClearsOnTimeAndReportsTheEnd) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* status = hv::PlayerStatusRepository::GetOrCreateInstance();
  EXPECT_FALSE(status->GetStatus(PlayerStatusType::Poison));
  EXPECT_FALSE(status->GetStatus(PlayerStatusType::Fire));
  int ended = 0;
  status->SetStatusFor(PlayerStatusType::Fire, 3.f, [&] { ++ended; });
  EXPECT_TRUE(status->GetStatus(PlayerStatusType::Fire));
  // 2.9 s is just short of the 3 s wait; the further 0.2 s below brings the total to 3.1 s and
  // passes it.
  engine::testing::AdvanceSeconds(2.9);
  EXPECT_TRUE(status->GetStatus(PlayerStatusType::Fire));
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_FALSE(status->GetStatus(PlayerStatusType::Fire));
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(status->GetStatus(PlayerStatusType::Poison));
}

TEST(PlayerStatusRepositoryTest, ShutdownEndsPendingClearsWithoutCallingBack) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  int ended = 0;
  hv::PlayerStatusRepository::GetOrCreateInstance()->SetStatusFor(PlayerStatusType::Poison, 1.f, [&] { ++ended; });
  hv::ServiceLocator::Shutdown();
  // Going past the 1 s wait shows that the callback was dropped, not merely still pending.
  engine::testing::AdvanceSeconds(2);
  EXPECT_EQ(ended, 0);
  EXPECT_FALSE(hv::PlayerStatusRepository::GetOrCreateInstance()->GetStatus(PlayerStatusType::Poison));
}

}  // namespace
