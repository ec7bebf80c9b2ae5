/*
 * Connects a scene script to its services on creation: first it fetches the stashed data, then it
 * subscribes to the back key.
 */
#include "View/Scenes/SceneBase.h"

#include "Base/ServiceLocator.h"
#include "View/Input/AndroidBackKeyService.h"
#include "View/Scenes/SceneService.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

engine::Scene* SceneBase::Scene() const { return owner() ? object().scene() : nullptr; }

void SceneBase::OnCreate() {
  SetupSceneData();
  ObserveAndroidBackKey();
}

void SceneBase::SetupSceneData() {
  engine::Scene* scene = Scene();
  if (!scene) return;
  // Popping removes the data from the stash; with none there, SceneData() stays null.
  sceneData_ = ServiceLocator::Get<SceneService>()->PopStashedSceneData(scene->name());
}

void SceneBase::ObserveAndroidBackKey() {
  ServiceLocator::Get<AndroidBackKeyService>()
      ->OnAndroidBackKeyDown()
      .Subscribe([this](engine::Unit u) { OnAndroidBackKeyDown(u); }, 0)
      .AddTo(this);
}

}  // namespace hv
