#include "Core/World/Area/SceneWarpGate.h"

#include "Core/World/Area/PlayerSpawner.h"
#include "Core/World/Area/SceneLoader.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Services/Widgets/LoadingScreen.h"

#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <limits>

namespace hv {

void SceneLoadableObject::Constructor(LoadingScreen* loadingScreen) {
  loadingScreen_ = engine::Ref<LoadingScreen>(loadingScreen);
}

engine::Task<void> SceneLoadableObject::LoadArea() {
  if (loadingScreen_) loadingScreen_->SetLoadingScreen(true, 0.f);
  // Read before the first wait: the change replaces this gate's scene.
  IAreaSceneLoader* loader = loader_;
  Address destination;
  if (loadAddress_.areaName && !loadAddress_.areaName->empty()) {
    SaveRoute();
    destination = loadAddress_;
  } else {
    auto user = users_->current;
    destination = user ? user->PopAccessRoute() : Address::GetDefaultAddress();
  }
  auto setting = SceneLoader::SetCurrentAddress(destination, DestroyToken());
  co_await setting;
  // The change replaces this gate's scene: it is not bound to the gate's life.
  auto replacing = loader->ReplaceAreaAsync(std::make_shared<const Address>(destination), {});
  co_await replacing;
}

void SceneLoadableObject::SaveRoute() {
  auto user = users_->current;
  if (!user) return;
  const engine::Vector3 here = transform().position();
  engine::SceneObject* nearest = nullptr;
  float best = std::numeric_limits<float>::infinity();
  for (engine::SceneObject* candidate : engine::SceneManager::Instance().FindObjectsWithTag(SpawnPointTag)) {
    const float d = (candidate->transform().position() - here).squaredLength();
    if (d < best) {  // on equal distances the first found stays
      best = d;
      nearest = candidate;
    }
  }
  // Without a spawn point near the gate the way back still leads to the area, at its
  // default point.
  Address back = user->CurrentAddress().value_or(Address::GetDefaultAddress());
  const PlayerSpawnPoint* point = nearest ? nearest->GetComponent<PlayerSpawnPoint>() : nullptr;
  back.spawnPointAddress = point ? point->SpawnPointAddress() : std::string();
  user->PushAccessRoute(std::move(back));
}

void SceneWarpGate::OnTriggerBegin(engine::Collider& other) {
  if (isLoading_ || !other.object().HasTag(PlayerTag)) return;
  isLoading_ = true;
  LoadArea().Forget();
}

}  // namespace hv
