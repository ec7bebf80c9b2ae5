#pragma once
// SceneReloader: reloads the current area, for a control of a scene to call. The
// scene's scope hands it the user's repository and the area loader.
//
//   reloader->ReloadScene();   // starts the area change and returns at once

#include "Base/AppService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

namespace hv {

class SceneReloader : public engine::Behaviour, public engine::Injectable {
 public:
  HV_CLONEABLE(SceneReloader)
  HV_INJECT(AppService<UserRepositorySlot>, AppService<IAreaSceneLoader>)
  void Construct(UserRepositorySlot* users, IAreaSceneLoader* loader) {
    users_ = users;
    loader_ = loader;
  }
  // The load replaces this scene, so it is not waited for; a failure reaches the
  // unobserved-task handler.
  void ReloadScene();

 private:
  UserRepositorySlot* users_ = nullptr;
  IAreaSceneLoader* loader_ = nullptr;
};

}  // namespace hv
