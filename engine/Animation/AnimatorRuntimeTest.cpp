/*
 * Runs animators through whole frames or direct Update calls and checks the poses, state reports
 * and hook logs that result. Many of the clips hold one constant x, so reading the body's x shows
 * which states are playing and in what mix. The Character fixture sets the body's bind pose to x =
 * 1, a value that none of the constant clips use, so reading 1 means the bind pose is showing.
 * Expected values follow from the clip numbers, the layer or child weights and the time advanced.
 */
#include "engine/Animation/Animator.h"
#include "engine/Animation/HumanoidClip.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Quaternion.h"
#include "engine/Model/GltfModelTestSupport.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A clip that moves `path` along x: from x0 at 0 to x1 at its end.
std::shared_ptr<AnimationClip> MoveClip(const std::string& name, float length, float x0, float x1,
                                        bool looping = true, const std::string& path = "Body") {
  auto clip = std::make_shared<AnimationClip>(name, length, looping);
  // Two keys of three numbers laid out flat: (x0, 0, 0) at time 0 and (x1, 0, 0) at the clip's
  // length. The path must equal the name of a child below the animator's object.
  clip->AddCurve({path, AnimatedProperty::Translation, CurveInterpolation::Linear, 3, {0, length},
                  {x0, 0, 0, x1, 0, 0}});
  return clip;
}
// Equal end values make every sample the same, so a test using this clip sees state and weight
// changes without any effect of clip time.
std::shared_ptr<AnimationClip> HoldClip(const std::string& name, float length, float x, bool looping = true) {
  return MoveClip(name, length, x, x, looping);
}

// Writes to a vector owned by the test, which must outlive every controller holding the hook.
// Sharing one instance between states puts their events in a single sequence. Updates are not
// logged, so the expected list does not depend on the frame count.
class RecordingHook : public AnimatorStateHook {
 public:
  explicit RecordingHook(std::vector<std::string>* log) : log_(log) {}
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int) override { log_->push_back("enter:" + s.name); }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int) override { log_->push_back("exit:" + s.name); }

 private:
  std::vector<std::string>* log_;
};

// The fixture keeps plain pointers to scene objects and does not destroy them. A test that
// destroys the body must stop calling x(), which reads through that pointer.
struct Character {
  explicit Character(std::shared_ptr<AnimatorController> ctl) {
    root = SceneObject::Create("Character");
    body = &SceneObject::Create("Body", root)->transform();
    // Placed before the animator is added, so this is the pose that Rebind is later expected to
    // bring back.
    body->SetLocalPosition({1, 0, 0});  // the bind pose
    animator = root->AddComponent<Animator>();
    animator->SetController(std::move(ctl));
  }
  float x() const { return body->localPosition().x; }
  SceneObject* root;
  Transform* body;
  Animator* animator;
};

// Sets a trigger in OnUpdate and reads the animator in OnUpdate and OnLateUpdate.
class Probe : public Behaviour {
 public:
  Animator* animator = nullptr;
  Transform* body = nullptr;
  std::string seenInUpdate, seenInLateUpdate;
  float xInLateUpdate = 0;
  void OnUpdate() override {
    // Read before the trigger is set, so the name recorded is the state the frame began with.
    seenInUpdate = animator->GetCurrentAnimatorStateInfo(0).name;
    animator->SetTrigger("Go");
  }
  void OnLateUpdate() override {
    seenInLateUpdate = animator->GetCurrentAnimatorStateInfo(0).name;
    xInLateUpdate = body->localPosition().x;
  }
};

// Records the IK passes it gets, with the pose it saw.
class IKLog : public Behaviour, public AnimatorIKReceiver {
 public:
  Transform* body = nullptr;
  std::vector<std::pair<int, float>> passes;
  // Stores the body's x at the moment of the call, which lets a test tell a finished pose from a
  // partly blended one.
  void OnAnimatorIK(int layer) override { passes.emplace_back(layer, body->localPosition().x); }
};

}  // namespace

TEST(AnimatorRuntime, EvaluatesAfterUpdateAndBeforeLateUpdate) {
  engine::testing::TestLoop loop;
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Go", AnimatorParameterType::Trigger);
  ctl->AddState("Idle", HoldClip("Idle", 1, 0));
  ctl->AddState("Jump", HoldClip("Jump", 1, 3));
  ctl->AddTransition({"Idle", "Jump", {{AnimatorConditionMode::If, "Go"}}});
  Character c(ctl);
  auto* probe = c.root->AddComponent<Probe>();  // after the animator: order does not matter
  probe->animator = c.animator;
  probe->body = c.body;
  EXPECT_FLOAT_EQ(c.x(), 1.f);  // nothing evaluated yet
  // One frame covers the whole sequence: OnUpdate sees Idle and sets Go, the evaluation takes the
  // transition, whose default duration is 0, and OnLateUpdate already reads Jump's 3.
  engine::testing::RunFrames(1);
  EXPECT_EQ(probe->seenInUpdate, "Idle");
  EXPECT_EQ(probe->seenInLateUpdate, "Jump");
  EXPECT_FLOAT_EQ(probe->xInLateUpdate, 3.f);
  // A disabled animator is not evaluated.
  c.animator->Play("Idle");
  c.animator->SetEnabled(false);
  engine::testing::RunFrames(1);
  EXPECT_FLOAT_EQ(c.x(), 3.f);
}

TEST(AnimatorRuntime, ExitTimeAndCrossFadeFollowTheClock) {
  // The two cases reach the same timing by different units. The fixed one exits at 0.5 of a 1 s
  // clip and fades for 0.5 s; the normalised one exits at 0.25 × 2 s and fades for 0.25 × 2 s.
  struct Case {
    float lengthA;
    float exitTime;
    bool fixed;
    float duration;
  };
  // Both: the fade starts 0.5 s in and lasts 0.5 s.
  for (const Case& k : {Case{1.f, 0.5f, true, 0.5f}, Case{2.f, 0.25f, false, 0.25f}}) {
    SCOPED_TRACE(k.fixed ? "fixed" : "normalised");
    // A step of 0.125 is exact in binary, so the accumulated time hits 0.5 precisely on the fourth
    // frame with no rounding drift.
    engine::testing::TestLoop loop(0.125);
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("A", HoldClip("A", k.lengthA, 0));
    ctl->AddState("B", HoldClip("B", 1, 10));
    AnimatorTransition t{"A", "B"};
    t.hasExitTime = true;
    t.exitTime = k.exitTime;
    t.duration = k.duration;
    t.fixedDuration = k.fixed;
    ctl->AddTransition(t);
    Character c(ctl);
    engine::testing::RunFrames(3);
    EXPECT_FALSE(c.animator->IsInTransition());
    engine::testing::RunFrames(1);  // 0.5 s: the fade starts, weight 0
    EXPECT_TRUE(c.animator->IsInTransition());
    EXPECT_FLOAT_EQ(c.x(), 0.f);
    // The fade advances a quarter per frame (0.125 of 0.5 s), moving x from A's 0 towards B's 10.
    // B is reported as the next state, not the current one, until the fade ends.
    for (float expected : {2.5f, 5.f, 7.5f}) {
      engine::testing::RunFrames(1);
      EXPECT_FLOAT_EQ(c.x(), expected);
      EXPECT_TRUE(c.animator->GetNextAnimatorStateInfo(0).IsName("B"));
    }
    engine::testing::RunFrames(1);
    EXPECT_FALSE(c.animator->IsInTransition());
    EXPECT_TRUE(c.animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // B's clock starts with the fade, not after it: four steps of 0.125 s in a 1 s clip make 0.5.
    EXPECT_FLOAT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(c.x(), 10.f);
  }
}

TEST(AnimatorRuntime, LoopingExitTimeRecursAndHooksSeeEachStateOnce) {
  engine::testing::TestLoop loop(0.125);
  std::vector<std::string> log;
  auto hook = std::make_shared<RecordingHook>(&log);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Ready", AnimatorParameterType::Bool);
  ctl->AddParameter("Hit", AnimatorParameterType::Trigger);
  ctl->AddState("Idle", HoldClip("Idle", 1, 0)).hooks.push_back(hook);
  ctl->AddState("Wave", HoldClip("Wave", 1, 5)).hooks.push_back(hook);
  // Not looping and only 0.25 s long, so with the default exit time of 1 the way back to Idle
  // opens after two frames.
  auto& hit = ctl->AddState("Hit", HoldClip("Hit", 0.25f, 9, /*looping=*/false));
  hit.hooks.push_back(hook);
  hit.tag = "Damage";
  AnimatorTransition wave{"Idle", "Wave", {{AnimatorConditionMode::If, "Ready"}}};
  wave.hasExitTime = true;
  wave.exitTime = 0.75f;
  ctl->AddTransition(wave);
  ctl->AddTransition({"", "Hit", {{AnimatorConditionMode::If, "Hit"}}});
  AnimatorTransition back{"Hit", "Idle"};
  back.hasExitTime = true;
  ctl->AddTransition(back);
  Character c(ctl);

  engine::testing::RunFrames(7);  // 0.875: past this loop's 0.75
  // Ready turns true only after 0.75 has gone by. If the exit time were a plain lower bound, Idle
  // would leave on the next frame; instead it has to wait for the crossing at 1.75, the fourteenth
  // frame.
  c.animator->SetBool("Ready", true);
  engine::testing::RunFrames(6);  // 1.625
  EXPECT_TRUE(c.animator->GetCurrentStateInfo().IsName("Idle"));
  engine::testing::RunFrames(1);  // 1.75
  EXPECT_TRUE(c.animator->GetCurrentStateInfo().IsName("Wave"));

  // Set twice, consumed once: Hit plays, returns to Idle and is not entered again.
  c.animator->SetBool("Ready", false);
  c.animator->SetTrigger("Hit");
  c.animator->SetTrigger("Hit");
  engine::testing::RunFrames(1);
  EXPECT_TRUE(c.animator->GetCurrentStateInfo().IsTag("Damage"));
  // A trigger can be read like a bool, and false here shows that taking the transition used it up.
  EXPECT_FALSE(c.animator->GetBool("Hit"));
  // Ten frames are 1.25 s. Hit uses about 0.25 s of that, which leaves Idle long enough to pass
  // 0.75 again; Ready was cleared above so that this crossing does not lead to Wave.
  engine::testing::RunFrames(10);
  EXPECT_TRUE(c.animator->GetCurrentStateInfo().IsName("Idle"));
  // The state being left logs its exit before the new one logs its enter. Hit is entered once
  // although its trigger was set twice, and the last Idle has no exit because it is still playing.
  EXPECT_EQ(log, (std::vector<std::string>{"enter:Idle", "exit:Idle", "enter:Wave", "exit:Wave", "enter:Hit",
                                           "exit:Hit", "enter:Idle"}));
}

TEST(AnimatorRuntime, BlendTreesWeighClipsByParameters) {
  engine::testing::TestLoop loop;
  BlendTree speedTree;
  speedTree.parameter = "Speed";
  // Walk is twice as long as the others so that the blended length checked below differs from that
  // of Idle or Run.
  speedTree.children = {{HoldClip("Idle", 1, 0), 0.f}, {HoldClip("Walk", 2, 10), 1.f}, {HoldClip("Run", 1, 30), 3.f}};
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddParameter("Speed", AnimatorParameterType::Float);
  ctl->AddParameter("Mul", AnimatorParameterType::Float, 2.f);
  ctl->AddBlendTreeState("Move", speedTree).speedParameter = "Mul";
  Character c(ctl);
  // -1 and 5 lie outside the thresholds and clamp to Idle and Run. 0.5 gives half of Walk's 10,
  // and 2 lies midway between thresholds 1 and 3, so x = 0.5 × 10 + 0.5 × 30 = 20.
  for (auto [speed, x] : {std::pair{-1.f, 0.f}, {0.5f, 5.f}, {2.f, 20.f}, {5.f, 30.f}}) {
    c.animator->SetFloat("Speed", speed);
    // A zero step evaluates the pose for the new parameter without moving the clock.
    c.animator->Update(0);
    EXPECT_FLOAT_EQ(c.x(), x) << "speed " << speed;
  }
  // The length is the weighted mean; the speed parameter doubles the pace.
  c.animator->SetFloat("Speed", 0.5f);
  c.animator->Play("Move", 0, 0.f);
  c.animator->Update(0.3f);
  // Idle and Walk weigh 0.5 each, so the length is 0.5 × 1 + 0.5 × 2 = 1.5 s. The 0.3 s step then
  // counts double through Mul, and 0.6 / 1.5 = 0.4 of the pass.
  EXPECT_FLOAT_EQ(c.animator->GetCurrentStateInfo().length, 1.5f);
  EXPECT_FLOAT_EQ(c.animator->GetCurrentStateInfo().speedMultiplier, 2.f);
  EXPECT_NEAR(c.animator->GetCurrentStateInfo().normalizedTime, 0.4f, 1e-6f);

  BlendTree dir;
  dir.type = BlendTreeType::Freeform2D;
  // The weights below follow this order: centre, up, down, right, left. The clips can be null
  // because ComputeWeights reads only the positions.
  for (Vector2 p : {Vector2{0, 0}, Vector2{0, 1}, Vector2{0, -1}, Vector2{1, 0}, Vector2{-1, 0}})
    dir.children.push_back({nullptr, 0, p});
  std::vector<float> w;
  dir.ComputeWeights(0, 1, w);
  EXPECT_EQ(w, (std::vector<float>{0, 1, 0, 0, 0}));
  // The centre gets 1 - 0.5 = 0.5 from its band towards the right child, and the right child gets
  // 0.5 from its band towards the centre. Up and down fall to 0 against the centre, and left goes
  // negative and is clamped. The sum is already 1, and these fractions are exact, so whole vectors
  // can be compared.
  dir.ComputeWeights(0.5f, 0, w);  // half way to the right child: shared with the centre
  EXPECT_EQ(w, (std::vector<float>{0.5f, 0, 0, 0.5f, 0}));
  // Every band comparison is NaN here, so the five children end at 0.2 each.
  dir.ComputeWeights(NAN, 0, w);  // never NaN weights
  EXPECT_FLOAT_EQ(w[0] + w[1] + w[2] + w[3] + w[4], 1.f);
}

TEST(AnimatorRuntime, LayersOverrideAndAddByTheirWeights) {
  engine::testing::TestLoop loop;
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Base", HoldClip("Base", 1, 2));
  auto& upper = ctl->AddLayer("Upper", 0.5f);
  upper.AddState("Reach", HoldClip("Reach", 1, 6));
  upper.ikPass = true;
  // Not looping, so that after exactly 1 s Rise rests on its end value of 4.
  ctl->AddLayer("Breath", 0.5f, AnimatorLayerBlending::Additive)
      .AddState("Rise", MoveClip("Rise", 1, 0, 4, /*looping=*/false));
  Character c(ctl);
  auto* ik = c.root->AddComponent<IKLog>();
  ik->body = c.body;
  EXPECT_EQ(c.animator->GetLayerIndex("Breath"), 2);
  // The layers apply in order: the override takes 2 + 0.5 × (6 - 2) = 4, then the additive layer
  // adds 0.5 × 4, giving 6.
  c.animator->Update(1.f);  // 2 → half way to 6 → plus half of Rise's +4
  EXPECT_FLOAT_EQ(c.x(), 6.f);
  // Once per evaluation, for the layer that asks for it, after the whole pose.
  EXPECT_EQ(ik->passes, (std::vector<std::pair<int, float>>{{1, 6.f}}));
  c.animator->SetLayerWeight(1, 0.f);
  c.animator->SetLayerWeight(0, 0.f);  // the base layer always plays fully
  c.animator->Update(0);
  // With the override layer at 0 the result is 2 + 0.5 × 4 = 4. The 2 is still there in full
  // although layer 0 was also given weight 0.
  EXPECT_FLOAT_EQ(c.x(), 4.f);
}

TEST(AnimatorRuntime, AMaskedLayerMovesOnlyItsTransforms) {
  engine::testing::TestLoop loop;
  auto wave = std::make_shared<AnimationClip>("Wave", 1.f, true);
  // The clip moves both transforms on purpose: without the mask, this full-weight override layer
  // would put Body at 5.
  wave->AddCurve({"Body", AnimatedProperty::Translation, CurveInterpolation::Step, 3, {0}, {5, 0, 0}});
  wave->AddCurve({"Arm", AnimatedProperty::Translation, CurveInterpolation::Step, 3, {0}, {0, 7, 0}});
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Base", HoldClip("Base", 1, 2));
  auto& upper = ctl->AddLayer("Upper");
  upper.AddState("Wave", wave);
  upper.maskPaths = {"Arm"};
  Character c(ctl);
  // Created after SetController, so the test also needs the animator to find transforms added
  // before its first evaluation.
  auto* arm = &SceneObject::Create("Arm", c.root)->transform();
  c.animator->Update(0);
  EXPECT_FLOAT_EQ(c.x(), 2.f);  // the base layer's, untouched by the masked layer
  EXPECT_FLOAT_EQ(arm->localPosition().y, 7.f);

  // A copy binds to its own transforms.
  auto* copy = Instantiate(c.root);
  auto* copyAnimator = copy->GetComponent<Animator>();
  copyAnimator->Play("Base", 0, 0.f);
  // Gives the copy's arm a value no clip writes, so the 7 read at the end must come from the
  // copy's own update.
  copy->transform().Find("Arm")->SetLocalPosition({0, -1, 0});
  c.animator->Rebind();
  copyAnimator->Update(0);
  // Rebind put the original body back at 1 just before the copy was updated. Had the copy still
  // been bound to the original's transforms, Base would have written 2 here.
  EXPECT_FLOAT_EQ(c.x(), 1.f);
  EXPECT_FLOAT_EQ(copy->transform().Find("Body")->localPosition().x, 2.f);
  EXPECT_FLOAT_EQ(copy->transform().Find("Arm")->localPosition().y, 7.f);
}

TEST(AnimatorRuntime, OverrideControllerAppliesAtUpdateZeroAndRebindRestoresTheBindPose) {
  engine::testing::TestLoop loop;
  auto base = std::make_shared<AnimatorController>();
  base->AddState("Idle", HoldClip("Idle", 1, 2));
  base->AddState("Ramp", MoveClip("Ramp", 2, 0, 8, /*looping=*/false));
  Character c(base);
  c.animator->Update(0);
  EXPECT_FLOAT_EQ(c.x(), 2.f);
  auto skin = std::make_shared<AnimatorOverrideController>(base);
  // The key is the name of the original clip, and the replacement's own name plays no part in the
  // match.
  skin->SetOverride("Idle", HoldClip("SkinIdle", 1, 7));
  c.animator->SetController(skin);
  EXPECT_FLOAT_EQ(c.x(), 2.f);  // the pose changes at the next evaluation
  c.animator->Update(0);
  EXPECT_FLOAT_EQ(c.x(), 7.f);
  EXPECT_FLOAT_EQ(c.animator->GetCurrentStateInfo().normalizedTime, 0.f);
  // Ramp has no override, so its own clip plays through the skin: a quarter of the way from 0 to 8
  // is 2.
  c.animator->Play("Ramp", 0, 0.25f);
  c.animator->Update(0);
  EXPECT_FLOAT_EQ(c.x(), 2.f);

  c.animator->Rebind();
  EXPECT_FLOAT_EQ(c.x(), 1.f);
  // The body is replaced: the next evaluation finds the new one.
  DestroyNow(&c.body->object());
  // The same name under the same root makes the clip path match again. From here on c.body points
  // to a destroyed transform, so the check reads the new one directly.
  auto* fresh = &SceneObject::Create("Body", c.root)->transform();
  c.animator->Update(0);
  // Idle under this skin would give 7, so 2 means that Ramp is still playing at 0.25: Rebind
  // resets the pose but keeps the state and its time.
  EXPECT_FLOAT_EQ(fresh->localPosition().x, 2.f);
}

TEST(AnimatorRuntime, HumanoidClipPlaysOnAnotherRigByBone) {
  engine::testing::TestLoop loop;
  auto* src = SceneObject::Create("Source");
  auto* srcHips = SceneObject::Create("S_Hips", src);
  srcHips->transform().SetLocalPosition({0, 1, 0});
  auto* srcArm = SceneObject::Create("S_Arm", srcHips);
  // The source arm rests at 30 degrees and the clip holds it at 75, a turn of 45 from rest. That
  // difference is what should carry over, not the 75 itself.
  srcArm->transform().SetLocalRotation(Quaternion::Euler(0, 0, 30));
  HumanoidBoneMap srcMap;
  srcMap.SetBone(HumanoidBone::Hips, "S_Hips");
  srcMap.SetBone(HumanoidBone::LeftUpperArm, "S_Arm");
  const Quaternion raised = Quaternion::Euler(0, 0, 75);
  auto wave = std::make_shared<AnimationClip>("Wave", 1.f, true);
  wave->AddCurve({"S_Hips/S_Arm", AnimatedProperty::Rotation, CurveInterpolation::Linear, 4, {0, 1},
                  {raised.x, raised.y, raised.z, raised.w, raised.x, raised.y, raised.z, raised.w}});
  wave->AddCurve({"S_Hips", AnimatedProperty::Translation, CurveInterpolation::Linear, 3, {0, 1},
                  {0, 1.2f, 0, 0, 1.2f, 0}});
  // No bone in the source map is named Prop, so this curve is expected to be dropped, leaving the
  // arm and hips curves.
  wave->AddCurve({"Prop", AnimatedProperty::Translation, CurveInterpolation::Linear, 3, {0}, {5, 5, 5}});
  auto human = MakeHumanoidClip(*wave, src->transform(), srcMap);
  ASSERT_EQ(human->curves().size(), 2u);  // the prop is no bone

  // Another rig: other names, another depth, another bind pose.
  auto* dst = SceneObject::Create("Target");
  auto* hips = SceneObject::Create("T_Hips", dst);
  hips->transform().SetLocalPosition({0, 0.9f, 0});
  // The extra T_Spine level and the new names mean that the source path S_Hips/S_Arm cannot match
  // here; only the bone map can lead to the arm.
  auto* arm = SceneObject::Create("T_LArm", SceneObject::Create("T_Spine", hips));
  arm->transform().SetLocalRotation(Quaternion::Euler(0, 0, -10));
  auto map = std::make_shared<HumanoidBoneMap>();
  map->SetBone(HumanoidBone::Hips, "T_Hips");
  map->SetBone(HumanoidBone::LeftUpperArm, "T_LArm");
  auto* a = dst->AddComponent<Animator>();
  a->SetBoneMap(map);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Wave", human);
  a->SetController(ctl);
  a->Update(0.5f);
  // The target arm rests at -10 degrees, and the clip's 45 degree turn from rest brings it to 35.
  EXPECT_LT(Quaternion::Angle(arm->transform().localRotation(), Quaternion::Euler(0, 0, 35)), 0.01f);
  // The source hips rise from 1 to 1.2, and the same 0.2 on top of the target's own 0.9 gives 1.1.
  EXPECT_NEAR(hips->transform().localPosition().y, 1.1f, 1e-5f);
}

TEST(AnimatorRuntime, ImportedClipPosesTheBonesTheSkinnedRendererReads) {
  using namespace engine::testing::gltf;
  engine::testing::TestLoop loop;
  // A one-triangle skin on joints Hip and Leg (3 m out along x), and a clip turning
  // Hip 90 degrees about z over 1 s.
  std::string bin = FloatBytes({0, 0, 0, 1, 0, 0, 0, 1, 0});                  // 0: positions
  // The explicit length of 4 is required: the literal contains zero bytes, and a string built from
  // the pointer alone would end at the first of them.
  for (int i = 0; i < 3; ++i) bin += std::string("\x01\x00\x00\x00", 4);     // 36: joints
  bin += FloatBytes({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});                    // 48: weights
  bin += FloatBytes({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});        // 96: joint 0 IBM
  // Leg rests 3 out along x from Hip, so its inverse bind matrix moves by -3, stored in the last
  // column of a column-major matrix.
  bin += FloatBytes({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -3, 0, 0, 1});       // 160: joint 1 IBM
  bin += FloatBytes({0, 1});                                                  // 224: key times
  bin += FloatBytes({0, 0, 0, 1, 0, 0, 0.70710678f, 0.70710678f});            // 232: rotations
  // The byteOffset values must agree with the running offsets noted beside bin, and byteLength
  // with its total of 264; resizing one block shifts all those after it. Nodes are numbered by
  // position, so joints 2 and 3 are Hip and Leg, and the animation turns Hip.
  const std::string json = R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
    "nodes":[{"name":"Body","children":[1,2]},{"name":"Skin","mesh":0,"skin":0},
             {"name":"Hip","children":[3]},{"name":"Leg","translation":[3,0,0]}],
    "skins":[{"joints":[2,3],"inverseBindMatrices":3,"skeleton":2}],
    "meshes":[{"primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2}}]}],
    "animations":[{"name":"Bend","channels":[{"sampler":0,"target":{"node":2,"path":"rotation"}}],
                   "samplers":[{"input":4,"output":5}]}],
    "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3"},
                 {"bufferView":0,"byteOffset":36,"componentType":5121,"count":3,"type":"VEC4"},
                 {"bufferView":0,"byteOffset":48,"componentType":5126,"count":3,"type":"VEC4"},
                 {"bufferView":0,"byteOffset":96,"componentType":5126,"count":2,"type":"MAT4"},
                 {"bufferView":0,"byteOffset":224,"componentType":5126,"count":2,"type":"SCALAR"},
                 {"bufferView":0,"byteOffset":232,"componentType":5126,"count":2,"type":"VEC4"}],
    "bufferViews":[{"buffer":0,"byteLength":264}],
    "buffers":[{"byteLength":264,"uri":"data:application/octet-stream;base64,)" + Base64Text(bin) + R"("}]})";
  GltfModel model;
  const Loaded r = LoadJson(model, json);
  ASSERT_TRUE(r.ok) << r.error;
  auto* parent = SceneObject::Create("Parent");
  ASSERT_TRUE(model.InstantiateMainScene(parent->transform()));
  auto* renderer = parent->GetComponentInChildren<SkinnedModelRenderer>();
  ASSERT_TRUE(renderer);
  auto ctl = std::make_shared<AnimatorController>();
  ctl->AddState("Bend", model.animationClips().at(0));
  auto* animator = model.lastSceneRoot()->AddComponent<Animator>();
  animator->SetController(ctl);
  // Fifteen frames making half a second means a default loop step of 1/30 s. That is half way
  // between the two rotation keys.
  engine::testing::RunFrames(15);  // half a second: 45 degrees
  // glTF's (3 cos 45°, 3 sin 45°, 0) with x negated on import.
  const Vector3 leg = renderer->bones().at(1)->position();
  // Leg has no curve of its own and moves only because its parent turns. Without the animation it
  // would stay at x = -3 and y = 0.
  EXPECT_NEAR(leg.x, -2.1213203f, 1e-3f);
  EXPECT_NEAR(leg.y, 2.1213203f, 1e-3f);
  EXPECT_NEAR(leg.z, 0.f, 1e-4f);
}
