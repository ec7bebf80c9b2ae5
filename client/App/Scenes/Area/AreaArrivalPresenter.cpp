/*
 * Adds one to the shared AreaArrivals counter when an area scene starts, then logs the scene with
 * its world; the static reader finds the counter through the locator.
 */
#include "App/Scenes/Area/AreaArrivalPresenter.h"

#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

int AreaArrivalPresenter::ArrivalCount() {
  // No counter yet: no arrival in this run.
  const auto* arrivals = ServiceLocator::TryGet<AreaArrivals>();
  return arrivals ? arrivals->count : 0;
}

void AreaArrivalPresenter::OnStart() {
  // Counted before the world information is checked, so a scene started without it still counts;
  // Construct must have set arrivals_ by now.
  ++arrivals_->count;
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
