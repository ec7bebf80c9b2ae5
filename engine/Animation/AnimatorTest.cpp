/*
 * Exercises Animator, ClipPlayer, the humanoid bone names and AnimationCurve sampling with
 * GoogleTest. The playback tests build scene objects inside a TestLoop, then move time either by
 * running frames or by calling Advance or Update with an exact step, so that expected times can be
 * worked out by hand. EventLog sits on the same object as the animator or player and captures the
 * clip events sent there. Rig joins it to the three-state controller from ToggleController and
 * also collects the names of ended states, which lets a test compare events with state ends.
 */
#include "engine/Animation/Animator.h"
#include "engine/Animation/ClipPlayer.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Records the clip events it receives, as "name@time".
class EventLog : public Behaviour, public AnimationEventReceiver {
 public:
  // The name is stored before the hook runs, so an event is logged even when the hook switches the
  // animator to another state.
  void OnAnimationEvent(const AnimationEvent& e) override {
    seen.push_back(e.functionName);
    if (onEvent) onEvent(e);
  }
  std::vector<std::string> seen;
  // Optional: an empty hook is skipped, so tests that merely read the log leave it unset.
  std::function<void(const AnimationEvent&)> onEvent;
};

// Both toggle clips carry their event at 0.5 s, exactly their length, so a step has to reach the
// end of the state to pass it. Idle is added first and serves as the default state that the tests
// expect at the start.
std::shared_ptr<AnimatorController> ToggleController() {
  auto off = std::make_shared<AnimationClip>("Off", 0.5f);
  off->AddEvent({0.5f, "OnToOffAnimationFinished"});
  auto on = std::make_shared<AnimationClip>("On", 0.5f);
  on->AddEvent({0.5f, "OnToOnAnimationFinished"});
  auto ctl = std::make_shared<AnimatorController>("Toggle");
  ctl->AddParameter("IsOn", AnimatorParameterType::Bool);
  ctl->AddParameter("Flip", AnimatorParameterType::Trigger);
  ctl->AddParameter("Speed", AnimatorParameterType::Float, 2.f);
  ctl->AddState("Idle", std::make_shared<AnimationClip>("Idle", 1.f, /*looping=*/true));
  ctl->AddState("ToggleOn", on);
  ctl->AddState("ToggleOff", off);
  // This gives no fade values, so the switch completes within the step that sees IsOn as true.
  ctl->AddTransition({"Idle", "ToggleOn", {{AnimatorConditionMode::If, "IsOn"}}});
  // The empty source name lets this transition start from whichever state is current. The last
  // value is the fade, 0.25 s.
  ctl->AddTransition({"", "ToggleOff", {{AnimatorConditionMode::If, "Flip"}}, false, 1.f, 0.25f});
  return ctl;
}

// The listener captures this, so a Rig must stay where it was built: in a copy, the callback would
// still write to the first object's ended list.
struct Rig {
  Rig() {
    obj = SceneObject::Create("Toggle");
    log = obj->AddComponent<EventLog>();
    animator = obj->AddComponent<Animator>();
    animator->SetController(ToggleController());
    animator->AddStateEndedListener([this](const std::string& s) { ended.push_back(s); });
  }
  SceneObject* obj;
  EventLog* log;
  Animator* animator;
  std::vector<std::string> ended;
};

}  // namespace

TEST(Animator, ReachingTheEndOfAStateFiresItsCallbackAndEventOnce) {
  engine::testing::TestLoop loop;
  Rig rig;
  EXPECT_TRUE(rig.animator->GetCurrentStateInfo().IsName("Idle"));
  rig.animator->Play("ToggleOn");
  engine::testing::RunFrames(60);  // two seconds of frames for a half-second state
  EXPECT_EQ(rig.ended, (std::vector<std::string>{"ToggleOn"}));
  EXPECT_EQ(rig.log->seen, (std::vector<std::string>{"OnToOnAnimationFinished"}));
  // Nothing leads out of ToggleOn unless Flip is set, so the finished state stays current and its
  // time reads 1 or more.
  EXPECT_GE(rig.animator->GetCurrentStateInfo().normalizedTime, 1.f);
  // The looping default state never ends.
  rig.animator->Play("Idle");
  engine::testing::RunFrames(60);
  EXPECT_EQ(rig.ended.size(), 1u);
}

// The events are added as B, A, Start, the reverse of their times, so the expected log proves
// ordering by time and not by insertion.
TEST(Animator, ClipEventsFireAtTheirTimeEvenWhenAStepPassesThem) {
  engine::testing::TestLoop loop;
  auto obj = SceneObject::Create("Obj");
  auto* log = obj->AddComponent<EventLog>();
  auto clip = std::make_shared<AnimationClip>("Swing", 1.f);
  clip->AddEvent({0.52f, "B"});
  clip->AddEvent({0.5f, "A"});
  clip->AddEvent({0.f, "Start"});
  auto spin = std::make_shared<AnimationClip>("Spin", 0.5f, /*looping=*/true);
  spin->AddEvent({0.1f, "Tick"});
  // No state is named before the first Advance, so Swing, added first, has to start by itself.
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Swing", clip);
  ctl->AddState("Spin", spin);
  auto* animator = obj->AddComponent<Animator>();
  animator->SetController(ctl);

  // The first step covers 0 to 0.4 s. Start lies exactly on its lower edge and must still be
  // reported.
  animator->Advance(0.4f);
  EXPECT_EQ(log->seen, (std::vector<std::string>{"Start"}));
  animator->Advance(0.4f);  // 0.4 → 0.8 passes both, in time order
  EXPECT_EQ(log->seen, (std::vector<std::string>{"Start", "A", "B"}));
  animator->Advance(5.f);  // past the end: nothing fires twice
  EXPECT_EQ(log->seen.size(), 3u);

  // Emptying the log leaves the three Swing events out of the count for Spin.
  log->seen.clear();
  animator->Play("Spin");
  animator->Advance(1.2f);  // loops pass 0.1, 0.6 and 1.1
  // The parentheses matter: they select the constructor that makes three copies of "Tick".
  EXPECT_EQ(log->seen, (std::vector<std::string>(3, "Tick")));
}

// A single 1 s step crosses both the event at 0.5 s and the end of the 0.5 s state. Events must
// reach receivers before the end is reported, and the step must notice that the receiver changed
// the state; otherwise ToggleOn would appear in ended.
TEST(Animator, ReceiverThatReplaysTheAnimatorStopsTheRestOfTheStep) {
  engine::testing::TestLoop loop;
  Rig rig;
  // The hook calls Play while Advance is still on the stack, which is the re-entry this test is
  // about.
  rig.log->onEvent = [&](const AnimationEvent&) { rig.animator->Play("Idle"); };
  rig.animator->Play("ToggleOn");
  rig.animator->Advance(1.f);
  EXPECT_TRUE(rig.animator->GetCurrentStateInfo().IsName("Idle"));
  EXPECT_TRUE(rig.ended.empty());  // the state was left before its end was reported
}

TEST(Animator, TransitionsFollowParametersAndTriggersAreConsumed) {
  engine::testing::TestLoop loop;
  Rig rig;
  Animator& a = *rig.animator;
  // Without a type, HasParameter matches on the name alone; with one, both must agree.
  EXPECT_TRUE(a.HasParameter("IsOn"));
  EXPECT_TRUE(a.HasParameter("Flip", AnimatorParameterType::Trigger));
  EXPECT_FALSE(a.HasParameter("IsOn", AnimatorParameterType::Float));
  EXPECT_FALSE(a.HasParameter("Missing"));
  // 2 is the default given in ToggleController, readable before anything sets it.
  EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 2.f);
  a.SetFloat("Missing", 1.f);  // warns, changes nothing
  a.SetFloat("IsOn", 1.f);     // wrong type: ignored
  EXPECT_FALSE(a.GetBool("IsOn"));

  // With IsOn still false, a step must leave Idle in place.
  a.Advance(0.1f);
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
  a.SetBool("IsOn", true);
  a.Advance(0.1f);
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("ToggleOn"));  // no fade: at once

  a.SetTrigger("Flip");  // from any state, with a 0.25 s fade
  a.Advance(0.1f);
  EXPECT_TRUE(a.IsInTransition());
  EXPECT_TRUE(a.GetNextStateInfo().IsName("ToggleOff"));
  // The trigger is consumed as the fade starts, not when it finishes, so it already reads false
  // here.
  EXPECT_FALSE(a.GetBool("Flip"));
  a.Advance(0.2f);  // the fade began after the previous step: 0.2 of 0.25 s
  EXPECT_TRUE(a.IsInTransition());
  // The fade has now had 0.2 + 0.1 = 0.3 s, more than its 0.25 s, so ToggleOff becomes the current
  // state.
  a.Advance(0.1f);
  EXPECT_FALSE(a.IsInTransition());
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("ToggleOff"));
  // ToggleOff ran during the fade as well: 0.3 s of its 0.5 s length is 0.6.
  EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.6f, 1e-5f);
  // IsOn is still true, but its transition leaves from Idle, so it cannot pull the animator out of
  // ToggleOff.
  a.Advance(1.f);
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("ToggleOff"));  // the trigger was used up
}

TEST(Animator, PlaysAtANormalisedTimeCrossFadesAndKeepsARunningState) {
  engine::testing::TestLoop loop;
  Rig rig;
  Animator& a = *rig.animator;
  // The second argument is a fraction of the state's length: 0.5 of 0.5 s starts it at 0.25 s.
  a.Play("ToggleOff", 0.5f);
  EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.5f, 1e-6f);
  a.Advance(0.1f);
  a.Play("ToggleOff");  // already playing: continues
  // 0.25 s + 0.1 s = 0.35 s, and 0.35 / 0.5 = 0.7. A restart would read 0 instead.
  EXPECT_NEAR(a.GetCurrentStateInfo().normalizedTime, 0.7f, 1e-5f);
  // The fade length is a fraction too, here 0.25 s, so the 0.2 s step below is still inside it and
  // the next 0.1 s completes it.
  a.CrossFade("Idle", 0.5f);  // half of ToggleOff's 0.5 s
  a.Advance(0.2f);
  EXPECT_TRUE(a.IsInTransition());
  a.Advance(0.1f);
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
  a.Play("Nowhere");  // warns and stays
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
  // Activating the object again restarts the default state.
  a.Play("ToggleOn");
  // ToggleOn is current when the object goes inactive, so finding Idle afterwards shows that the
  // state was reset and not resumed.
  rig.obj->SetActive(false);
  rig.obj->SetActive(true);
  EXPECT_TRUE(a.GetCurrentStateInfo().IsName("Idle"));
}

TEST(Animator, OverrideControllerSwapsClipsByName) {
  engine::testing::TestLoop loop;
  auto base = ToggleController();
  auto skin = std::make_shared<AnimatorOverrideController>(base);
  auto longOn = std::make_shared<AnimationClip>("LongOn", 2.f);
  // The key is the name of the clip, "On", not that of the state that plays it, "ToggleOn".
  skin->SetOverride("On", longOn);
  auto* a = SceneObject::Create("Skin")->AddComponent<Animator>();
  a->SetController(skin);
  a->Play("ToggleOn");
  EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().length, 2.f);
  a->Play("ToggleOff");
  // The clip "Off" has no override, so the base controller's 0.5 s clip is used.
  EXPECT_FLOAT_EQ(a->GetCurrentStateInfo().length, 0.5f);
  // Parameters are declared on the base controller and must be visible through the override.
  EXPECT_TRUE(a->HasParameter("IsOn"));
}

TEST(Animator, BoneMapFindsBoneTransformsUnderTheObject) {
  engine::testing::TestLoop loop;
  auto* root = SceneObject::Create("Avatar");
  auto* hips = SceneObject::Create("J_Hips", root);
  // The head lies two levels below the hips, so the lookup has to search all descendants, not just
  // direct children.
  auto* head = SceneObject::Create("J_Head", SceneObject::Create("J_Spine", hips));
  auto* a = root->AddComponent<Animator>();
  // An animator counts as human once it has a bone map; none is set yet.
  EXPECT_FALSE(a->isHuman());
  auto map = std::make_shared<HumanoidBoneMap>();
  map->SetBone(HumanoidBone::Hips, "J_Hips");
  map->SetBone(HumanoidBone::Head, "J_Head");
  map->SetBone(HumanoidBone::Jaw, "J_Jaw");  // named, but the model lacks it
  a->SetBoneMap(map);
  EXPECT_EQ(a->GetBoneTransform(HumanoidBone::Head), &head->transform());
  EXPECT_EQ(a->GetBoneTransform(HumanoidBone::Hips), &hips->transform());
  EXPECT_EQ(a->GetBoneTransform(HumanoidBone::Jaw), nullptr);
  // LeftHand was given no name in the map, whereas Jaw has a name that matches no object. Both
  // cases yield null.
  EXPECT_EQ(a->GetBoneTransform(HumanoidBone::LeftHand), nullptr);
}

// A humanoid clip poses a rig authored facing backwards and turned round under its root
// (a 0.x avatar) as it poses a rig facing forward: the arm that hangs down on one hangs
// down on the other.
TEST(Animator, AHumanoidRotationPosesATurnedRigAsAForwardOne) {
  engine::testing::TestLoop loop;
  // Both keys hold the same quaternion, a 90 degree turn about z, so the pose does not depend on
  // the time sampled.
  AnimationCurve lower{"", AnimatedProperty::Rotation, CurveInterpolation::Linear, 4, {0, 1},
                       {0, 0, 0.7071068f, 0.7071068f, 0, 0, 0.7071068f, 0.7071068f}};
  // The path is empty; the bone number picks the target, which lets one clip drive rigs whose
  // objects are named differently.
  lower.humanBone = static_cast<int>(HumanoidBone::LeftUpperArm);
  auto clip = std::make_shared<AnimationClip>("Down", 1.f, true);
  clip->AddCurve(lower);
  auto controller = std::make_shared<AnimatorController>("Pose");
  controller->AddState("Down", clip);
  // Builds one rig, poses it with the shared controller and returns the hand's world position.
  // Both variants hold the arm out towards world -x before posing: the turned rig uses +x locally,
  // and the half turn of its hips reverses that.
  auto handOf = [&](bool turned) {
    auto* root = SceneObject::Create(turned ? "Turned" : "Forward");
    auto* hips = SceneObject::Create("Hips", root);
    const float side = turned ? 1.f : -1.f;  // the avatar's left, in the rig's own axes
    if (turned) hips->transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));
    auto* arm = SceneObject::Create("Arm", hips);
    arm->transform().SetLocalPosition({0.2f * side, 0, 0});
    auto* hand = SceneObject::Create("Hand", arm);
    hand->transform().SetLocalPosition({0.3f * side, 0, 0});
    auto map = std::make_shared<HumanoidBoneMap>();
    map->SetBone(HumanoidBone::Hips, "Hips");
    map->SetBone(HumanoidBone::LeftUpperArm, "Arm");
    // The map must be told of the same half turn that the hips carry, so that the clip's rotation
    // can be converted to the rig's own axes.
    if (turned) map->SetRigTurn(Quaternion::Euler(0, 180, 0));
    auto* animator = root->AddComponent<Animator>();
    animator->SetBoneMap(map);
    animator->SetController(controller);
    animator->Update(0.1f);
    return hand->transform().position();
  };
  const Vector3 forward = handOf(false);
  const Vector3 turned = handOf(true);
  // Turning (-0.3, 0, 0) by 90 degrees about z gives (0, -0.3, 0). This check anchors the
  // comparison below, which two unposed rigs would pass as well.
  EXPECT_NEAR(forward.y, -0.3f, 1e-4f) << "hangs down";
  EXPECT_NEAR(turned.x, forward.x, 1e-4f);
  EXPECT_NEAR(turned.y, forward.y, 1e-4f);
  EXPECT_NEAR(turned.z, forward.z, 1e-4f);
}

// The finger cases sit on the edges of each hand's run, 24 to 38 on the left and 39 to 53 on the
// right, where an inserted or missing enumerator would shift the numbers.
TEST(HumanoidBone, NumbersAndNamesMatchBothWays) {
  const std::pair<int, const char*> cases[] = {{0, "Hips"},
                                               {10, "Head"},
                                               {23, "Jaw"},
                                               {24, "LeftThumbProximal"},
                                               {27, "LeftIndexProximal"},
                                               {38, "LeftLittleDistal"},
                                               {39, "RightThumbProximal"},
                                               {53, "RightLittleDistal"},
                                               {54, "UpperChest"}};
  for (auto [number, name] : cases) {
    EXPECT_EQ(HumanoidBoneName(static_cast<HumanoidBone>(number)), name);
    EXPECT_EQ(ParseHumanoidBone(name), static_cast<HumanoidBone>(number));
  }
  // LastBone is one past UpperChest. It marks the end and is no bone, so its name must not parse;
  // parsing is also case-sensitive.
  EXPECT_EQ(static_cast<int>(HumanoidBone::LastBone), 55);
  EXPECT_EQ(ParseHumanoidBone("head"), std::nullopt);
  EXPECT_EQ(ParseHumanoidBone("LastBone"), std::nullopt);
}

TEST(ClipPlayer, PlaysClipsByNameAndStopsAtTheEnd) {
  engine::testing::TestLoop loop;
  auto* obj = SceneObject::Create("Door");
  auto* log = obj->AddComponent<EventLog>();
  auto open = std::make_shared<AnimationClip>("open", 1.f);
  open->AddEvent({0.9f, "Opened"});
  auto* player = obj->AddComponent<ClipPlayer>();
  player->SetPlayAutomatically(false);
  // The clip calls itself "open" but is registered as "Open", and the registered name is the one
  // Play looks up.
  player->AddClip(open, "Open");
  EXPECT_FALSE(player->Play("Close"));
  EXPECT_TRUE(player->Play("Open"));
  EXPECT_TRUE(player->IsPlaying("Open"));
  player->Advance(0.5f);
  EXPECT_TRUE(player->isPlaying());
  // The time goes from 0.5 to 1.1 s, passing the event at 0.9 and the end at 1 in one step. The
  // event must still be delivered before the state is switched off.
  player->Advance(0.6f);
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(log->seen, (std::vector<std::string>{"Opened"}));
}

TEST(ClipPlayer, ClipStatesRunSideBySideByLayerAndBlendTheirCurves) {
  engine::testing::TestLoop loop;
  auto* root = SceneObject::Create("Root");
  auto* arm = SceneObject::Create("Arm", root);
  auto move = std::make_shared<AnimationClip>("move", 1.f);
  move->AddCurve({"Arm", AnimatedProperty::Translation, CurveInterpolation::Linear, 3, {0, 1}, {0, 0, 0, 2, 0, 0}});
  auto lift = std::make_shared<AnimationClip>("lift", 1.f);
  lift->AddCurve({"Arm", AnimatedProperty::Translation, CurveInterpolation::Linear, 3, {0, 1}, {0, 0, 0, 0, 4, 0}});
  auto wave = std::make_shared<AnimationClip>("wave", 1.f);
  auto* player = root->AddComponent<ClipPlayer>();
  player->SetPlayAutomatically(false);
  player->AddClip(move, "Move");
  player->AddClip(lift, "Lift");
  player->AddClip(wave, "Wave");
  // Lift loops on layer 10 and adds its change on top of Move.
  auto* l = player->GetState("Lift");
  l->layer = 10;
  l->wrapMode = ClipWrapMode::Loop;
  l->blendMode = AnimationBlendMode::Additive;
  // Enabling a state directly starts it without Play, so clips on its layer are left alone.
  l->enabled = true;
  ASSERT_TRUE(player->Play("Move"));
  EXPECT_TRUE(player->IsPlaying("Lift"));  // another layer: Play leaves it running
  player->Advance(0.5f);
  // At 0.5 s Move sets (1, 0, 0), then Lift on the higher layer adds its change since its first
  // key, (0, 2, 0).
  EXPECT_LT(Vector3::Distance(arm->transform().localPosition(), {1, 2, 0}), 1e-5f);
  // Half weight on a blend state moves halfway to its value.
  l->blendMode = AnimationBlendMode::Blend;
  l->weight = 0.5f;
  player->Advance(0.25f);  // move at 1.5; lift blends (1.5, ...) halfway to (0, 3)
  EXPECT_LT(Vector3::Distance(arm->transform().localPosition(), {0.75f, 1.5f, 0}), 1e-5f);
  // Play on the same layer stops the other clip of that layer only.
  ASSERT_TRUE(player->Play("Wave"));
  EXPECT_FALSE(player->IsPlaying("Move"));
  EXPECT_TRUE(player->IsPlaying("Lift"));
  // Two seconds outrun Wave's 1 s length, while Lift reaches 2.75 s and wraps.
  player->Advance(2.f);
  EXPECT_FALSE(player->IsPlaying("Wave"));  // once: ends
  EXPECT_TRUE(player->IsPlaying("Lift"));   // loop: goes on
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
}

TEST(AnimationCurve, SamplesStepLinearAndCubicKeys) {
  // A step curve holds 3 right up to the key at 1, and the key's own time already gives 7.
  const AnimationCurve step{"", AnimatedProperty::Scale, CurveInterpolation::Step, 1, {0, 1}, {3, 7}};
  EXPECT_EQ(step.Sample(0.99f), std::vector<float>{3});
  EXPECT_EQ(step.Sample(1.f), std::vector<float>{7});
  const AnimationCurve linear{"", AnimatedProperty::Scale, CurveInterpolation::Linear, 1, {0, 2}, {0, 10}};
  // Times outside the keys take the nearest end value; nothing is extrapolated.
  EXPECT_EQ(linear.Sample(-1.f), std::vector<float>{0});
  EXPECT_FLOAT_EQ(linear.Sample(0.5f)[0], 2.5f);
  EXPECT_EQ(linear.Sample(5.f), std::vector<float>{10});
  // Cubic keys are (in-tangent, value, out-tangent); with tangents equal to the
  // slope of the line, the spline is that line.
  const AnimationCurve cubic{"", AnimatedProperty::Scale, CurveInterpolation::CubicSpline, 1, {0, 2}, {5, 0, 5, 5, 10, 5}};
  // The slope is 10 / 2 = 5 per second, so 0.5 s gives 2.5.
  EXPECT_NEAR(cubic.Sample(0.5f)[0], 2.5f, 1e-5);
  // The keys are the identity and a half turn about y, so the midpoint is a quarter turn.
  const AnimationCurve turn{"", AnimatedProperty::Rotation, CurveInterpolation::Linear, 4, {0, 1},
                            {0, 0, 0, 1, 0, 1, 0, 0}};
  const auto q = turn.Sample(0.5f);
  EXPECT_NEAR(Quaternion::Angle({q[0], q[1], q[2], q[3]}, Quaternion::Euler(0, 90, 0)), 0.f, 0.05f);
  // Two keys of three components need six values. With just two there, Sample returns an empty
  // vector, which ClipPlayer takes as a sign to skip the curve.
  const AnimationCurve broken{"", AnimatedProperty::Scale, CurveInterpolation::Linear, 3, {0, 1}, {1, 2}};
  EXPECT_TRUE(broken.Sample(0.5f).empty());
}
