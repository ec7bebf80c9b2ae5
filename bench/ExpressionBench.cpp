// The faces of 50 avatars, one frame: each avatar's eyelid cycle and blink weight, its
// gaze (the decision, then the eyes turned at a moving camera through the VRM look-at)
// and its lip sync (a voice level that changes every frame, mapped to the mouth's
// weight). The avatars are the test support's VRM 1.0 figure, instantiated 50 times.
// BM_FaceUpdate times the three updates alone, called as the frame callbacks call
// them; BM_FaceFrame a whole engine frame of the same scene, loop included.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Players/Face/Blink.h"
#include "Core/Players/Face/GazeController.h"
#include "Core/Players/Face/Lipsync.h"

#include "engine/Core/Testing.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Model/VrmTestSupport.h"
#include "engine/Scene/SceneObject.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kAvatars = 50;
constexpr float kFrame = 1.f / 60.f;

class WavyLevel : public hv::ILipsyncLevelSource {
 public:
  float RmsLevel() const override { return level; }
  float level = 0.01f;
};

struct Face {
  hv::VRMBlink* blink = nullptr;
  hv::GazeController* gaze = nullptr;
  hv::LipsyncPresenter* lips = nullptr;
};

class Faces {
 public:
  Faces() {
    auto task = avatar_.LoadAsync(engine::testing::vrm::MakeVrm(), "https://cdn.test/bench.vrm", {}, {}, {});
    engine::testing::RunUntilReal([&] { return task.IsCompleted(); }, std::chrono::seconds(30));
    if (!task.IsCompleted() || !task.Result()) return;
    camera = engine::SceneObject::Create("Camera");
    for (int i = 0; i < kAvatars; ++i) {
      auto* player = engine::SceneObject::Create("Player");
      player->transform().SetPosition({static_cast<float>(i % 10) * 2.f, 0, static_cast<float>(i / 10) * 2.f});
      auto* pivot = engine::SceneObject::Create("Pivot", player);
      engine::VrmInstance* vrm = avatar_.Instantiate(pivot->transform());
      Face f;
      f.blink = pivot->AddComponent<hv::VRMBlink>();
      f.blink->SetVrm10Instance(vrm);
      f.gaze = player->AddComponent<hv::GazeController>();
      f.gaze->vrmLookAtHeadTarget = engine::Ref<engine::Transform>(&camera->transform());
      f.gaze->playerPivotTransform = engine::Ref<engine::Transform>(&pivot->transform());
      f.lips = player->AddComponent<hv::LipsyncPresenter>();
      f.lips->SetLevelSource(level);
      f.lips->SetVrm10Instance(vrm);
      f.lips->SetEnabled(true);
      faces.push_back(f);
    }
    engine::testing::RunFrames(2, kFrame);
  }

  // The next frame's inputs: the camera circles in front of the avatars, the voice
  // rises and falls, and every avatar is blinking.
  void Drive(int frame) {
    const float t = static_cast<float>(frame) * kFrame;
    camera->transform().SetPosition({9.f + 6.f * std::sin(t), 1.6f, 25.f + 3.f * std::cos(t)});
    level->level = std::pow(10.f, -2.5f + 1.2f * (0.5f + 0.5f * std::sin(8.f * t)));
    for (Face& f : faces) {
      if (!f.blink->isBlink()) f.blink->Draw(1.f);
    }
  }

  std::vector<Face> faces;
  std::shared_ptr<WavyLevel> level = std::make_shared<WavyLevel>();
  engine::SceneObject* camera = nullptr;

 private:
  engine::VrmAvatar avatar_;
};

// Drives the faces once per iteration, then takes the step measured.
template <class Step>
void RunFaces(benchmark::State& state, Step step) {
  engine::testing::TestLoop loop{kFrame};
  hv::testing::ServiceLocatorTestScope services;
  Faces scene;
  if (scene.faces.size() != kAvatars) {
    state.SkipWithError("the avatar did not load");
    return;
  }
  int frame = 0;
  for (auto _ : state) {
    scene.Drive(++frame);
    step(scene);
  }
  state.counters["avatars"] = kAvatars;
}

void BM_FaceUpdate(benchmark::State& state) {
  RunFaces(state, [](Faces& scene) {
    for (Face& f : scene.faces) {
      f.blink->UpdateCycle(kFrame);
      f.blink->ApplyStatus();
      f.gaze->Tick();
      f.lips->Tick();
    }
  });
}
BENCHMARK(BM_FaceUpdate)->Unit(benchmark::kMicrosecond);

void BM_FaceFrame(benchmark::State& state) {
  RunFaces(state, [](Faces&) { engine::testing::RunFrames(1, kFrame); });
}
BENCHMARK(BM_FaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
