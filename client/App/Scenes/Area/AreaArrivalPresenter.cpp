#include "App/Scenes/Area/AreaArrivalPresenter.h"

#include "Core/Service/User/AreaInformationService.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

namespace {
int& Arrivals() {
  static int count = 0;
  return count;
}
}  // namespace

int AreaArrivalPresenter::ArrivalCount() { return Arrivals(); }

void AreaArrivalPresenter::OnStart() {
  ++Arrivals();
  auto world = AreaInformationService::CurrentWorldInfo();
  std::string scene = Scene() ? Scene()->name() : std::string("?");
  if (!world || !world->has_info()) {
    engine::Debug::Log("scene {} started without world information", scene);
    return;
  }
  engine::Debug::Log("scene {} started: world '{}' ({}), room channel '{}'", scene,
                     world->info().worldid(), world->info().worldname(), world->socket().ws());
}

}  // namespace hv
