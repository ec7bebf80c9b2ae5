// A remote player's locomotion on the sample content's motions, with the movement
// parameters the area hands its template (no controller of the local character's).
#include "Core/Players/Emote/AnimationContentTestSupport.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"

#include "Core/Services/User/AreaInformationService.h"

#include "engine/Animation/Animator.h"
#include "engine/Animation/HumanoidBone.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace hv {
namespace {

using engine::HumanoidBone;
using engine::Quaternion;

constexpr uint32_t kRin = 7;

class RemotePlayerMotionTest : public testing::AnimationContentFixture {
 protected:
  // The area goes first, while the fixture's services and loop are still up. Left to the member's
  // destructor, it would outlive the base TearDown.
  void TearDown() override {
    area.reset();
    testing::AnimationContentFixture::TearDown();
  }

  // Rin in the room, shown, on a skeleton of hips, an arm and a leg under its pivot.
  OnlinePlayer* EnterRin() {
    // A delay of 0 selects the real-time replay, so records act on arrival instead of queueing. It
    // is set before the player exists. Returns null when the Info record made no player.
    auto info = std::make_shared<proto::WorldInfoResponse>();
    info->mutable_systeminfo();
    info->mutable_socket()->set_playerdelaymsec(0);
    AreaInformationService::ApplyWorldInfoResponse(info);
    // Default parameters carry no controller, so the player falls back to the standard walking
    // machine, driven through "PlanarSpeed", the name read at the end of the test.
    area.emplace(nullptr, nullptr, std::make_shared<RemoteMovementParameters>());
    engine::testing::RunFrames(1);
    area->Receive(kRin, WSDataType::Info, testing::Info(kRin, "Rin", testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, area->NowMs())));
    OnlinePlayer* rin = area->users->Find(kRin);
    if (!rin) return nullptr;
    engine::Transform& pivot = rin->State()->Pivot();
    auto* hips = engine::SceneObject::Create("Hips", &pivot.object());
    hips->transform().SetLocalPosition({0, 1, 0});
    engine::SceneObject::Create("LeftUpperArm", hips)->transform().SetLocalPosition({0.2f, 0.5f, 0});
    engine::SceneObject::Create("LeftUpperLeg", hips)->transform().SetLocalPosition({0.1f, -0.1f, 0});
    // The map finds bones by object name, so the objects above must be named exactly as
    // HumanoidBoneName spells them.
    auto bones = std::make_shared<engine::HumanoidBoneMap>();
    for (HumanoidBone bone : {HumanoidBone::Hips, HumanoidBone::LeftUpperArm, HumanoidBone::LeftUpperLeg}) {
      bones->SetBone(bone, std::string(engine::HumanoidBoneName(bone)));
    }
    rin->State()->Animator()->SetBoneMap(bones);
    // Visibility needs both this flag and a record with a warp count above 0, which is why the
    // records here carry 1.
    rin->State()->SetVisibleAvatarByOptimize(true);
    area->Receive(kRin, WSDataType::Move, testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, area->NowMs()));
    return rin;
  }

  // Local rotation of a direct child of Hips; the bone must exist, as the result of Find is used
  // unchecked.
  static Quaternion Turn(OnlinePlayer* rin, const char* bone) {
    return rin->State()->Pivot().Find(std::string("Hips/") + bone)->localRotation();
  }

  std::optional<testing::OnlinePlayersArea> area;
};

TEST_F(RemotePlayerMotionTest, ARemotePlayerIdlesWithItsArmsDownAndWalksWhenItsRecordsMoveIt) {
  OnlinePlayer* rin = EnterRin();
  ASSERT_NE(rin, nullptr);
  // Frames run during the wait and could remove the player. The Ref then turns false, which ends
  // the wait and fails the assertion before a destroyed player is read.
  engine::Ref<OnlinePlayer> held(rin);
  // The standard clips come over the network; they are played once they are in.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    return !held || Quaternion::Angle(Turn(rin, "LeftUpperArm"), Quaternion::Identity()) > 45.f;
  }, std::chrono::seconds(5)) && held) << "the arm stays out in the bind pose: no idle plays";
  engine::Animator* animator = rin->State()->Animator();
  ASSERT_NE(animator->controller(), nullptr);
  EXPECT_EQ(animator->GetCurrentStateInfo().name, "Idle");

  const Quaternion armBefore = Turn(rin, "LeftUpperArm");
  const Quaternion legBefore = Turn(rin, "LeftUpperLeg");
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_GT(Quaternion::Angle(Turn(rin, "LeftUpperArm"), armBefore), 0.2f) << "the idle stands frozen";
  EXPECT_LT(Quaternion::Angle(Turn(rin, "LeftUpperLeg"), legBefore), 3.f) << "the legs stride while standing";

  // Walking along +x at 2.5 m/s: the legs swing through the stride.
  float widest = 0;
  // Steps of 0.25 m each 0.1 s match the 2.5 m/s sent. Record 1 at x = 0.25 is run on to 0.5 after
  // 100 ms, just where record 2 lies, so the walk has no jumps.
  for (int k = 1; k <= 12; ++k) {
    area->Receive(kRin, WSDataType::Move,
                  testing::MoveText({0.25f * static_cast<float>(k), 0, 0}, {2.5f, 0, 0}, 1, area->NowMs()));
    engine::testing::AdvanceSeconds(0.1);
    // The widest swing counts, since a single sample may catch the leg passing its standing pose.
    widest = std::max(widest, Quaternion::Angle(Turn(rin, "LeftUpperLeg"), legBefore));
  }
  EXPECT_GT(animator->GetFloat("PlanarSpeed"), 1.f);
  EXPECT_GT(widest, 15.f) << "the records move the player and its legs do not walk";
}

}  // namespace
}  // namespace hv
