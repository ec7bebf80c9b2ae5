/*
 * Freezes the local actor at start and frees it when the area builder reports completion, except
 * when a loaded scene has the tutorial name. On destruction it also clears the avatar
 * customisation override held by the repository.
 */
#include "Core/Players/InGame/UserManager.h"

#include "Base/ServiceLocator.h"
#include "Core/World/Area/AreaBuilderBase.h"
#include "Core/Players/Avatar/AvatarRepository.h"

#include "engine/Async/Waits.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

void UserManager::Constructor(engine::CharacterActor* characterActor, AreaBuilderBase* areaBuilder) {
  characterActor_ = engine::Ref<engine::CharacterActor>(characterActor);
  areaBuilder_ = engine::Ref<AreaBuilderBase>(areaBuilder);
}

void UserManager::OnStart() {
  for (engine::Scene* scene : engine::SceneManager::Instance().LoadedScenes()) {
    if (scene && scene->name() == TutorialSceneName) return;
  }
  LockPlayer().Forget();
}

engine::Task<void> UserManager::LockPlayer() {
  if (engine::CharacterActor* actor = characterActor_.Get()) actor->SetKinematic(true);
  // The predicate holds its own copy of the builder reference, and a null builder counts as not
  // complete, so the wait goes on.
  auto built = engine::WaitUntil(
      [builder = areaBuilder_] {
        const AreaBuilderBase* b = builder.Get();
        return b && b->IsComplete();
      },
      DestroyToken());
  co_await built;
  // The actor is looked up again because it may have gone during the wait.
  if (engine::CharacterActor* actor = characterActor_.Get()) actor->SetKinematic(false);
}

void UserManager::OnDestroy() {
  // Optional: at shutdown the repository may be gone before the scene.
  if (auto* avatars = ServiceLocator::TryGet<AvatarRepository>()) avatars->ResetOverrideCustomize();
}

}  // namespace hv
