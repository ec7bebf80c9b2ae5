// Meteors and bomb fans: the same seed gives every client the same start points, bit for
// bit; each attack run draws from its own generator; fans spread evenly.
#include "Core/Games/Raid/Meteor/RaidBattleMeteorHandler.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;

bool SameBits(const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(engine::Vector3)) == 0;
}

TEST(RaidMeteorTest, TheSameSeedAndPoseGiveTheSameStartPointsBitForBit) {
  const AttackerPose pose{{12.5f, 3.25f, -7.75f}, engine::Quaternion::Euler(0, 37, 0), {1.5f, 1.5f, 1.5f}};
  const auto a = MeteorStartPoints(20240517, 37, 30, pose);
  const auto b = MeteorStartPoints(20240517, 37, 30, pose);
  ASSERT_EQ(a.size(), 37u);
  EXPECT_TRUE(SameBits(a, b));
  EXPECT_FALSE(SameBits(a, MeteorStartPoints(20240518, 37, 30, pose)));
  // Every point 40 units (scaled) above the attacker, within the scaled square.
  for (const engine::Vector3& p : a) {
    EXPECT_NEAR(p.y, pose.position.y + 40 * 1.5f, 1e-3f);
    const engine::Vector3 local = engine::Quaternion::Inverse(pose.rotation) * (p - pose.position);
    EXPECT_LE(std::fabs(local.x), 30 * 1.5f + 1e-3f);
    EXPECT_LE(std::fabs(local.z), 30 * 1.5f + 1e-3f);
  }
  // The sequence is the engine generator's: a client on another build draws the same.
  // A first and a last point as this generator and Euler convention give them; a client
  // built otherwise would drop its meteors elsewhere.
  const std::vector<uint32_t> bits = {std::bit_cast<uint32_t>(a[0].x), std::bit_cast<uint32_t>(a[0].z),
                                      std::bit_cast<uint32_t>(a[36].x), std::bit_cast<uint32_t>(a[36].z)};
  EXPECT_EQ(bits, (std::vector<uint32_t>{0x417bef29, 0xc11e6054, 0x41844840, 0xc0891a67}));
}

TEST(RaidMeteorTest, ASecondAttackOfTheSamePartNeverMovesTheFirstOnesRemainingMeteors) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  auto* part = engine::SceneObject::Create("Meteors")->AddComponent<RaidBattleMeteorHandlerPart>();
  auto* meteor = engine::SceneObject::Create("Meteor")->AddComponent<RaidBattleBomb>();
  meteor->settings().isMeteor = true;
  meteor->object().SetActive(false);
  part->SetTemplate(meteor);
  part->settings().meteorCount = 6;
  part->settings().startDelay = 0.5f;
  std::vector<engine::Vector3> launched;
  part->OnLaunch().Subscribe([&](engine::Vector3 p) { launched.push_back(p); }).AddTo(part);

  const AttackerPose first{{0, 0, 0}, engine::Quaternion::Identity(), {1, 1, 1}};
  const AttackerPose second{{100, 0, 0}, engine::Quaternion::Identity(), {1, 1, 1}};
  part->Attack(nullptr, first, 5, 11, {}).Forget();
  AdvanceSeconds(0.75);  // the first is dropping when the second starts
  part->Attack(nullptr, second, 5, 22, {}).Forget();
  AdvanceSeconds(2.0);
  ASSERT_EQ(launched.size(), 12u);
  std::vector<engine::Vector3> ofFirst, ofSecond;
  for (const engine::Vector3& p : launched) (p.x > 50 ? ofSecond : ofFirst).push_back(p);
  EXPECT_TRUE(SameBits(ofFirst, MeteorStartPoints(11, 6, 30, first)));
  EXPECT_TRUE(SameBits(ofSecond, MeteorStartPoints(22, 6, 30, second)));
  engine::DestroyNow(&part->object());
}

TEST(RaidMeteorTest, AFanSpreadsEvenlyAcrossItsRangeAndAFanOfOneGoesStraight) {
  struct Case {
    int32_t count;
    std::vector<float> yaws;
  };
  for (const Case& c : std::vector<Case>{{5, {-30, -15, 0, 15, 30}}, {1, {0}}, {2, {-30, 30}}}) {
    std::vector<float> yaws;
    for (const engine::Vector3& v : FanVelocities(c.count, 30, 20, 10, engine::Quaternion::Identity())) {
      EXPECT_NEAR(v.magnitude(), 10.f, 1e-4f);
      EXPECT_NEAR(std::asin(v.y / 10.f) * 180.f / 3.14159265f, 20.f, 1e-3f);
      yaws.push_back(std::round(std::atan2(v.x, v.z) * 180.f / 3.14159265f));
    }
    EXPECT_EQ(yaws, c.yaws) << c.count;
  }
  // Turned with the attacker.
  const auto turned = FanVelocities(1, 30, 0, 1, engine::Quaternion::Euler(0, 90, 0));
  EXPECT_NEAR(turned[0].x, 1.f, 1e-5f);
}

}  // namespace
}  // namespace hv
