// Animator cost per frame for a room of characters: 51 humanoid rigs of 55 bones,
// each running a small state machine (idle, a walk/run blend tree, a jump on a
// trigger) and sampling humanoid clips onto its bones.
#include "engine/Animation/Animator.h"
#include "engine/Core/Testing.h"
#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

using namespace engine;

namespace {

// A humanoid clip turning every bone a little, 30 keys a second.
std::shared_ptr<AnimationClip> HumanClip(const std::string& name, float length, float amplitude) {
  auto clip = std::make_shared<AnimationClip>(name, length, true);
  const int keys = static_cast<int>(length * 30) + 1;
  for (int b = 0; b < kHumanoidBoneCount; ++b) {
    AnimationCurve c;
    c.humanBone = b;
    c.property = AnimatedProperty::Rotation;
    c.components = 4;
    for (int k = 0; k < keys; ++k) {
      const float t = length * static_cast<float>(k) / static_cast<float>(keys - 1);
      const Quaternion q = Quaternion::Euler(amplitude * std::sin(6.2831853f * t / length + static_cast<float>(b)), 0,
                                             amplitude * 0.5f * std::cos(6.2831853f * t / length));
      c.times.push_back(t);
      c.values.insert(c.values.end(), {q.x, q.y, q.z, q.w});
    }
    clip->AddCurve(std::move(c));
  }
  return clip;
}

std::shared_ptr<AnimatorController> CharacterController() {
  auto ctl = std::make_shared<AnimatorController>("Character");
  ctl->AddParameter("PlanarSpeed", AnimatorParameterType::Float);
  ctl->AddParameter("Jump", AnimatorParameterType::Trigger);
  ctl->AddState("Idle", HumanClip("Idle", 2.f, 3.f));
  BlendTree move;
  move.parameter = "PlanarSpeed";
  move.children = {{HumanClip("Walk", 1.f, 20.f), 1.f}, {HumanClip("Run", 0.7f, 35.f), 6.f}};
  ctl->AddBlendTreeState("Move", move);
  ctl->AddState("Jump", HumanClip("Jump", 0.8f, 25.f));
  ctl->AddTransition({"Idle", "Move", {{AnimatorConditionMode::Greater, "PlanarSpeed", 0.1f}}, false, 1, 0.2f});
  ctl->AddTransition({"Move", "Idle", {{AnimatorConditionMode::Less, "PlanarSpeed", 0.1f}}, false, 1, 0.2f});
  ctl->AddTransition({"", "Jump", {{AnimatorConditionMode::If, "Jump"}}, false, 1, 0.1f});
  AnimatorTransition land{"Jump", "Idle"};
  land.hasExitTime = true;
  land.exitTime = 0.9f;
  land.duration = 0.1f;
  ctl->AddTransition(land);
  return ctl;
}

// A rig: the 55 bones as a tree of chains under the root, named by bone.
Animator* MakeCharacter(int index, const std::shared_ptr<AnimatorController>& ctl) {
  auto* root = SceneObject::Create("Character" + std::to_string(index));
  auto map = std::make_shared<HumanoidBoneMap>();
  SceneObject* parent = root;
  for (int b = 0; b < kHumanoidBoneCount; ++b) {
    const std::string name = "J_" + std::string(HumanoidBoneName(static_cast<HumanoidBone>(b)));
    auto* bone = SceneObject::Create(name, b % 6 == 0 ? root : parent);
    bone->transform().SetLocalPosition({0, 0.1f, 0});
    parent = bone;
    map->SetBone(static_cast<HumanoidBone>(b), name);
  }
  auto* a = root->AddComponent<Animator>();
  a->SetBoneMap(map);
  a->SetController(ctl);
  return a;
}

void BM_AnimatorFrame51Characters(benchmark::State& state) {
  engine::testing::TestLoop loop;
  auto ctl = CharacterController();
  std::vector<Animator*> characters;
  for (int i = 0; i < 51; ++i) characters.push_back(MakeCharacter(i, ctl));
  int frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < characters.size(); ++i) {
      // Characters start and stop walking at different times; some jump.
      const float phase = static_cast<float>((frame + static_cast<int>(i) * 7) % 120) / 120.f;
      characters[i]->SetFloat("PlanarSpeed", phase < 0.3f ? 0.f : 6.f * (phase - 0.3f));
      if ((frame + static_cast<int>(i)) % 97 == 0) characters[i]->SetTrigger("Jump");
    }
    engine::testing::RunFrames(1);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * 51);
}
BENCHMARK(BM_AnimatorFrame51Characters)->Unit(benchmark::kMicrosecond);

}  // namespace
