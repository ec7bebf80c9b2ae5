// Faces on the engine clock: expressions and their holds, the eyelid cycle, where the
// eyes look, the mouth of lip sync, and the room's expression records.
#include "Core/Players/Face/Blink.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Face/ExpressionSync.h"
#include "Core/Players/Face/FaceTestSupport.h"
#include "Core/Players/Face/GazeController.h"
#include "Core/Players/Face/Lipsync.h"
#include "Core/Players/Online/OnlinePlayerState.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hv {
namespace {

using engine::Vector3;
// A step of 0.02 s gives 50 frames per second, and the frame counts in the tests below rely on it.
constexpr double kFrame = 0.02;

// Builds a player with a pivot child that carries the face model. The expression controller sits
// on the player and reaches the model through its pivot setting. The loop is declared first, so it
// exists before the other members and is destroyed after them.
class FaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = engine::SceneObject::Create("Player");
    pivot = engine::SceneObject::Create("Pivot", player);
    face.emplace(pivot->transform());
    ASSERT_NE(face->vrm, nullptr);
    expressions = player->AddComponent<ExpressionController>();
    expressions->pivot = engine::Ref<engine::Transform>(&pivot->transform());
  }
  float Weight(const char* preset) const { return face->vrm->GetExpressionWeight(preset); }

  engine::testing::TestLoop loop{kFrame};
  testing::ServiceLocatorTestScope services;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* pivot = nullptr;
  std::optional<testing::FaceAvatar> face;
  ExpressionController* expressions = nullptr;
};

/* EXPRESSIONS */

TEST_F(FaceTest, ANewExpressionReplacesTheHeldOneAndItsOwnHoldEndsIt) {
  auto happy = expressions->SetExpressionAsync("happy", 3.f, {});
  happy.Forget();
  // No frame has run yet: the weight is set before the task first suspends, so it can be read
  // straight after the call.
  EXPECT_FLOAT_EQ(Weight("happy"), 1.f);
  engine::testing::AdvanceSeconds(1.0);
  auto sad = expressions->SetExpressionAsync("sad", 3.f, {});
  sad.Forget();
  EXPECT_FLOAT_EQ(Weight("happy"), 0.f);
  EXPECT_FLOAT_EQ(Weight("sad"), 1.f);
  // Happy's hold would have ended at 3.0 s and sad's ends at 4.0 s. This check falls at 3.5 s,
  // between the two, and the next at 4.1 s.
  engine::testing::AdvanceSeconds(2.5);
  EXPECT_FLOAT_EQ(Weight("sad"), 1.f) << "happy's hold, cancelled, does not reset sad";
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_FLOAT_EQ(Weight("sad"), 0.f) << "3 s after it was set";
  EXPECT_TRUE(expressions->CurrentPreset().empty());

  // Without a duration (an emote's "exp", a record of 0 s) it stays until a reset.
  expressions->SetExpression("aa");
  // A duration of 0 still replaces "aa", but the call returns before it creates a hold.
  auto zero = expressions->SetExpressionAsync("blink_left", 0.f, {});
  zero.Forget();
  EXPECT_FLOAT_EQ(Weight("aa"), 0.f);
  expressions->SetExpression("aa");
  engine::testing::AdvanceSeconds(10);
  EXPECT_FLOAT_EQ(Weight("aa"), 1.f);
  expressions->ResetExpression();
  EXPECT_FLOAT_EQ(Weight("aa"), 0.f);

  // A name outside the table changes nothing.
  expressions->SetExpression("surprised");
  // "Joy" has no preset, so the call returns before it cancels or resets anything.
  expressions->SetExpression("Joy");
  EXPECT_FLOAT_EQ(Weight("surprised"), 1.f);
  EXPECT_EQ(expressions->CurrentPreset(), "surprised");
}

// The hold would last 5 s and is cancelled after three frames, or 0.06 s, so a weight of 0 can
// only come from the cancellation. The second half uses a controller with no pivot, where the
// model lookup gives null and no key is ever recorded.
TEST_F(FaceTest, ACancelledHoldResetsItsExpressionAndAnAvatarWithoutModelIsLeftAlone) {
  engine::CancellationTokenSource cts;
  auto hold = expressions->SetExpressionAsync("happy", 5.f, cts.Token());
  hold.Forget();
  engine::testing::RunFrames(3);
  cts.Cancel();
  // These frames give the cancelled task time to resume and run its release step.
  engine::testing::RunFrames(2);
  EXPECT_FLOAT_EQ(Weight("happy"), 0.f);

  auto* bare = engine::SceneObject::Create("Bare")->AddComponent<ExpressionController>();
  bare->SetExpression("happy");
  bare->ResetExpression();
  EXPECT_EQ(bare->GetVrmInstance(), nullptr);
  EXPECT_TRUE(bare->CurrentPreset().empty());
}

/* BLINK */

TEST_F(FaceTest, TheBlinkWeightStepsClosedThenHalfClosedForTheLast30PercentThenOpen) {
  auto* blink = pivot->AddComponent<VRMBlink>();
  blink->SetVrm10Instance(face->vrm);
  // This frame starts the component, which makes a random draw of its own and begins the first
  // cycle.
  engine::testing::RunFrames(1);
  blink->Draw(1.f);  // whatever the first draw was: this cycle is shown
  std::vector<float> weights;
  // 25 frames are 0.5 s: longer than the 0.4 s cycle, so the whole blink is seen, and far shorter
  // than the 3 s interval, so no second draw falls inside.
  for (int i = 0; i < 25; ++i) {
    engine::testing::RunFrames(1);
    weights.push_back(Weight("blink"));
  }
  int closed = 0, half = 0;
  for (float w : weights) {
    closed += w == 1.f;
    half += w == 0.5f;
  }
  // The cycle began one frame before the draw: 0.38 s are left of it.
  EXPECT_NEAR(half * kFrame, 0.3 * blink->timeBlink, kFrame + 1e-6);
  // The added 1 is the frame that passed before sampling began. About 12 closed and 6 half-closed
  // frames are sampled, and 19 * 0.02 = 0.38 s lies within one frame of 0.4 s.
  EXPECT_NEAR((closed + half + 1) * kFrame, blink->timeBlink, kFrame + 1e-6);
  // Ascending order read backwards means the weights never rise over time.
  EXPECT_TRUE(std::is_sorted(weights.rbegin(), weights.rend())) << "1, then 0.5, then 0";
  EXPECT_FLOAT_EQ(weights.back(), 0.f);
  EXPECT_FALSE(blink->isBlink());
}

TEST_F(FaceTest, BlinksAreDrawnEveryIntervalWithTheirProbability) {
  // A fixed seed makes the draws, and so the count, repeatable.
  engine::Random::InitState(7);
  auto* blink = pivot->AddComponent<VRMBlink>();
  blink->SetVrm10Instance(face->vrm);
  int blinks = 0;
  bool was = false;
  for (int i = 0; i < 300 * 50; ++i) {  // 300 s: 100 draws
    engine::testing::RunFrames(1);
    const bool shown = Weight("blink") > 0;
    // Counts only the frame where the weight leaves 0, so a blink spanning many frames counts
    // once. Blinks cannot merge, as each lasts at most 0.4 s and draws are 3 s apart.
    blinks += shown && !was;
    was = shown;
  }
  // 100 draws at probability 0.7 give 70 blinks on average with a standard deviation of about 4.6,
  // so the bounds lie a little over three deviations away.
  EXPECT_GT(blinks, 55);
  EXPECT_LT(blinks, 85);

  blink->isActive = false;
  // The draw still raises the blink flag; it is the inactive setting that stops the weight from
  // being written.
  blink->Draw(1.f);
  engine::testing::AdvanceSeconds(1);
  EXPECT_FLOAT_EQ(Weight("blink"), 0.f) << "an inactive blink leaves the eyes open";
}

/* GAZE */

TEST_F(FaceTest, TheEyesFollowTheCameraInFrontAndLookAheadOtherwise) {
  auto* camera = engine::SceneObject::Create("Camera");
  auto* gaze = player->AddComponent<GazeController>();
  gaze->vrmLookAtHeadTarget = engine::Ref<engine::Transform>(&camera->transform());
  gaze->playerPivotTransform = engine::Ref<engine::Transform>(&pivot->transform());
  struct Option final : ICameraGazeOption {
    bool on = true;
    bool LookAtCamera() const override { return on; }
  };
  auto* option = new Option();
  ServiceLocator::Add<ICameraGazeOption>(option);
  engine::Transform* eye = face->vrm->GetBoneTransform(engine::HumanoidBone::LeftEye);
  ASSERT_NE(eye, nullptr);
  const engine::Quaternion rest = eye->localRotation();
  // The margin keeps rounding noise in the rotation from counting as a turn.
  auto turned = [&] { return engine::Quaternion::Angle(eye->localRotation(), rest) > 0.5f; };

  struct Case {
    const char* what;
    Vector3 camera;
    bool optionOn;
    GazeController::TargetType expected;
  };
  const Vector3 head = face->vrm->GetBoneTransform(engine::HumanoidBone::Head)->position();
  // The cases run in order on one gaze component, so each also tests the change from the one
  // before. "option off" repeats the first camera position, which leaves the option as the only
  // reason to look ahead, and the last case shows that the eyes pick the camera up again.
  for (const Case& k : {Case{"in front, to the left", {-1.5f, 1.6f, 3}, true, GazeController::TargetType::Camera},
                        Case{"behind", {0, 1.6f, -3}, true, GazeController::TargetType::Forward},
                        Case{"in the head", head + Vector3{0, 0, 0.05f}, true, GazeController::TargetType::Forward},
                        Case{"option off", {-1.5f, 1.6f, 3}, false, GazeController::TargetType::Forward},
                        Case{"in front again", {1.5f, 1.2f, 2}, true, GazeController::TargetType::Camera}}) {
    camera->transform().SetPosition(k.camera);
    option->on = k.optionOn;
    engine::testing::RunFrames(1);
    EXPECT_EQ(gaze->LookAtTargetType(), k.expected) << k.what;
    EXPECT_EQ(turned(), k.expected == GazeController::TargetType::Camera) << k.what;
  }

  // A hidden avatar's eyes wait; shown again, they follow the camera in that frame.
  camera->transform().SetPosition({0, 1.6f, -3});
  // The eyes must be back at rest before the avatar is hidden; otherwise the turn left from the
  // last case would fail the check made while it is hidden.
  engine::testing::RunFrames(1);
  ASSERT_FALSE(turned());
  // Only the pivot is hidden. The gaze component sits on the player, which stays active.
  pivot->SetActive(false);
  camera->transform().SetPosition({-1.5f, 1.6f, 3});
  engine::testing::RunFrames(1);
  EXPECT_FALSE(turned()) << "no look is worked out for a hidden avatar";
  pivot->SetActive(true);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(turned());
  EXPECT_EQ(gaze->LookAtTargetType(), GazeController::TargetType::Camera);

  // Yaw is to the avatar's left, pitch up, in the pivot's frame.
  float yaw = 0, pitch = 0;
  pivot->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));  // facing +x
  // Seen from an avatar facing +x, the offset (1, 1, 1) is 1 forward, 1 left and 1 up. Yaw is
  // atan2(1, 1) = 45 degrees, and pitch is atan2(1, sqrt(2)), about 35.3 degrees.
  GazeController::YawPitchTowards(pivot->transform(), {0, 0, 0}, {1, 1, 1}, yaw, pitch);
  EXPECT_NEAR(yaw, 45.f, 1e-3f) << "+z is the left of an avatar facing +x";
  EXPECT_NEAR(pitch, engine::math::Degrees(std::atan2(1.f, std::sqrt(2.f))), 1e-3f);
}

/* LIP SYNC */

class FixedLevel : public ILipsyncLevelSource {
 public:
  // Returning a plain field lets the test change the voice level between frames.
  float RmsLevel() const override { return level; }
  float level = 0;
};

TEST_F(FaceTest, LipSyncOpensTheMouthWithTheVoiceLevelOnlyWhenSwitchedOn) {
  auto* lips = player->AddComponent<LipsyncPresenter>();
  auto level = std::make_shared<FixedLevel>();
  lips->SetLevelSource(level);
  lips->SetVrm10Instance(face->vrm);
  level->level = 0.1f;
  engine::testing::RunFrames(2);
  EXPECT_FLOAT_EQ(Weight("aa"), 0.f) << "off as the templates carry it";

  lips->SetEnabled(true);
  struct Case {
    float rms;
    float weight;
  };
  // The expected weights are linear in decibels: 10^-2.5 is -50 dB and gives 0, 0.01 is -40 dB and
  // gives 0.5, 10^-1.5 is -30 dB and gives 1. Levels of 0.8 and 0.001 lie outside that range and
  // are clamped, and 0 covers the input whose logarithm is not finite.
  for (const Case& k : {Case{0, 0}, Case{std::pow(10.f, -2.5f), 0}, Case{0.01f, 0.5f}, Case{std::pow(10.f, -1.5f), 1},
                        Case{0.8f, 1}, Case{0.001f, 0}}) {
    level->level = k.rms;
    engine::testing::RunFrames(1);
    EXPECT_NEAR(Weight("aa"), k.weight, 1e-4f) << k.rms;
  }
  // At about -34 dB the mouth is clearly open, so the 0 expected after switching off is a real
  // change.
  level->level = 0.02f;
  engine::testing::RunFrames(1);
  EXPECT_GT(Weight("aa"), 0.5f);
  lips->SetEnabled(false);
  // No frame runs in between, so SetEnabled itself has to close the mouth.
  EXPECT_FLOAT_EQ(Weight("aa"), 0.f) << "switched off with the mouth closed";
}

/* RECORDS */

TEST_F(FaceTest, TheReceiverKeepsItsOwnUsersLastRecordAndSetsItNextFrame) {
  auto* remote = engine::SceneObject::Create("Remote");
  auto* state = remote->AddComponent<OnlinePlayerState>();
  // The uid must be set before the first frame, because the receiver copies it when it starts.
  state->MutableUserData().SetUID(42);
  auto* receiver = remote->AddComponent<ExpressionReceiver>();
  // With a null channel nothing is subscribed, and the test passes records to the handler
  // directly.
  receiver->Construct(nullptr, state);
  receiver->expressionController = engine::Ref<ExpressionController>(expressions);
  engine::testing::RunFrames(1);

  // Uid 7 is not the player's 42, so this record is dropped before it is read.
  receiver->OnReceive({WSDataType::Expression, 7, 1, R"({"ua":17,"uid":7,"time":1,"data":{"expressionKey":"sad","durationSec":1}})"});
  receiver->OnReceive({WSDataType::Expression, 42, 1, R"({"ua":17,"uid":42,"time":1,"data":{"expressionKey":"angry","durationSec":1}})"});
  receiver->OnReceive({WSDataType::Expression, 42, 1, R"({"ua":17,"uid":42,"time":1,"data":{"expressionKey":"happy"}})"});
  // NaN is not valid JSON, so the whole record is refused and its "sad" does not replace "happy".
  receiver->OnReceive({WSDataType::Expression, 42, 1, R"({"ua":17,"uid":42,"time":1,"data":{"expressionKey":"sad","durationSec":NaN}})"});
  ASSERT_TRUE(receiver->Stored());
  EXPECT_EQ(receiver->Stored()->expressionKey, "happy") << "the last readable record of its own user";
  EXPECT_FLOAT_EQ(receiver->Stored()->durationSec, 1.f) << "an absent key keeps the stored value";
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(Weight("happy"), 1.f);
  EXPECT_TRUE(receiver->Stored()->expressionKey.empty());
  // The 1 s came from the "angry" record and was kept for "happy", so its hold is over after 1.1
  // s.
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_FLOAT_EQ(Weight("happy"), 0.f);

  // The key is present with the value 0, so it is stored as given, unlike an absent one.
  receiver->OnReceive({WSDataType::Expression, 42, 1, R"({"ua":17,"uid":42,"time":1,"data":{"expressionKey":"aa","durationSec":0}})"});
  engine::testing::AdvanceSeconds(5);
  EXPECT_FLOAT_EQ(Weight("aa"), 1.f) << "0 s: no timed hold";
}

}  // namespace
}  // namespace hv
