#include "App/Scenes/Area/AreaArrivalPresenter.h"

#include "App/LifetimeScopes/ShellLifetimeScopes.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Shell/ShellUtilities.h"
#include "Core/Service/User/AreaInformationService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {
int& Arrivals() {
  static int count = 0;
  return count;
}
}  // namespace

int AreaArrivalPresenter::ArrivalCount() { return Arrivals(); }

void AreaArrivalPresenter::RegisterScenes() {
  for (const std::string name : {"Base", "Tutorial"}) {
    engine::SceneManager::Instance().RegisterScene(name, [name](engine::Scene&) {
      auto* root = engine::SceneObject::Create(name + "Scene");
      root->AddComponent<AreaArrivalPresenter>();
      AddAreaShellUtilities(root);
      root->AddComponent<AreaRoomChannel>();
      if (name == "Tutorial") {
        auto* tutorial = engine::SceneObject::Create("Tutorial");
        tutorial->transform().SetParent(&root->transform(), false);
        tutorial->AddComponent<TutorialLifetimeScope>();
      }
    });
    if (!engine::AssetRegistry::Instance().HasKey(name)) {
      engine::AssetRegistry::Instance().RegisterSceneAddress(name, name);
    }
  }
}

void AreaArrivalPresenter::OnStart() {
  ++Arrivals();
  auto world = AreaInformationService::CurrentWorldInfo();
  std::string scene = Scene() ? Scene()->name() : std::string("?");
  if (!world || !world->has_info()) {
    engine::Debug::Log("scene {} started without world information; waiting", scene);
    return;
  }
  engine::Debug::Log("scene {} started: world '{}' ({}), room channel '{}'; waiting for world loading", scene,
                     world->info().worldid(), world->info().worldname(), world->socket().ws());
}

void AreaArrivalPresenter::OnEnterTransitionFinished() {
  engine::Debug::Log("scene {} entered", Scene() ? Scene()->name() : std::string("?"));
}

}  // namespace hv
