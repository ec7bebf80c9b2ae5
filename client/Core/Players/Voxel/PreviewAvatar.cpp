#include "Core/Players/Voxel/PreviewAvatar.h"

#include "engine/Animation/AnimationAssets.h"
#include "engine/Animation/Animator.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Assets/UnlistedAssets.h"

namespace hv {

OnlinePlayerAvatar* BuildPreviewAvatar(engine::SceneObject* parent, const std::string& name, bool aPose) {
  // Inactive while it is put together: the avatar makes its customiser when it wakes.
  auto* root = engine::SceneObject::Create(name, parent);
  root->SetActive(false);
  auto* pivot = engine::SceneObject::Create(OnlinePlayerAvatar::kPivotName, root);
  pivot->AddComponent<engine::Animator>();
  if (aPose) pivot->AddComponent<APoseStand>();
  auto* avatar = root->AddComponent<OnlinePlayerAvatar>();
  root->SetActive(true);
  return avatar;
}

std::shared_ptr<engine::AnimatorOverrideController> MakeAPoseController() {
  auto machine = std::make_shared<engine::AnimatorController>(kAPoseState);
  machine->AddState(kAPoseState, std::make_shared<engine::AnimationClip>(kAPoseState, 1.f, true));
  return std::make_shared<engine::AnimatorOverrideController>(machine);
}

engine::Task<void> LoadAPoseClipAsync(std::shared_ptr<engine::AnimatorOverrideController> controller,
                                      engine::CancellationToken ct) {
  if (!controller || controller->GetOverride(kAPoseState)) co_return;
  auto& assets = engine::AssetRegistry::Instance();
  if (!assets.HasKey(kAPoseClipAddress)) {
    // No catalog has the pose (a build without the motions): told once, without the
    // load's exception.
    if (engine::UnlistedAssets::Current().FirstTime(kAPoseClipAddress)) {
      engine::Debug::LogWarning("no A-pose clip (no catalog lists it): the avatar keeps its rest pose");
    }
    co_return;
  }
  try {
    engine::AnimationAssets::RegisterLoaders(assets);
    auto loading = assets.LoadAsync<engine::AnimationClip>(kAPoseClipAddress, ct);
    controller->SetOverride(kAPoseState, co_await loading);
  } catch (const engine::OperationCanceledException&) {
    throw;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("no A-pose clip ({}): the avatar keeps its rest pose", e.what());
  }
}

void APoseStand::OnStart() { StandAsync().Forget(); }

engine::Task<void> APoseStand::StandAsync() {
  auto controller = MakeAPoseController();
  auto loading = LoadAPoseClipAsync(controller, DestroyToken());
  co_await loading;
  // The state resolves its clip as it is entered, so the controller goes on once it has it.
  if (auto* animator = object().GetComponent<engine::Animator>()) animator->SetController(controller);
}

}  // namespace hv
