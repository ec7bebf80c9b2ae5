#pragma once
// SceneLoadableObject: a scene object that leads to another area (its destination is
// set on its template). SceneWarpGate: a gate the local player walks into; it shows
// the loading screen at once and changes the area. A gate with no destination leads
// back the way the player came (the access route); a gate with one first remembers
// the way back: the current area at the spawn point nearest to the gate.
//
//   auto* gate = node->AddComponent<hv::SceneWarpGate>();
//   gate->Constructor(loadingScreen);
//   gate->SetLoadAddress(hv::Address("novim-skyland", "east"));   // or none: back
//
// The gate's trigger collider is the node's own. A gate starts one change only: it is
// replaced with its scene. Main thread only.

#include "Base/AppService.h"
#include "Core/Records/Address/Address.h"
#include "Core/Services/Widgets/LoadingScreen.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/Collider.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string_view>

namespace hv {


class SceneLoadableObject : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr std::string_view SpawnPointTag = "PlayerSpawnPoint";

  HV_INJECT(LoadingScreen, AppService<UserRepositorySlot>, AppService<IAreaSceneLoader>)
  void Construct(LoadingScreen* loadingScreen, UserRepositorySlot* users, IAreaSceneLoader* loader) {
    Constructor(loadingScreen);
    users_ = users;
    loader_ = loader;
  }

  // The loading screen may be none (a scene without one).
  void Constructor(LoadingScreen* loadingScreen);
  void SetLoadAddress(Address address) { loadAddress_ = std::move(address); }
  const Address& LoadAddress() const { return loadAddress_; }

 protected:
  engine::Task<void> LoadArea();

 private:
  void SaveRoute();

  UserRepositorySlot* users_ = nullptr;
  IAreaSceneLoader* loader_ = nullptr;
  Address loadAddress_;
  engine::Ref<LoadingScreen> loadingScreen_;
};

class SceneWarpGate : public SceneLoadableObject, public engine::TriggerReceiver {
 public:
  static constexpr std::string_view PlayerTag = "Player";

  bool IsLoading() const { return isLoading_; }

 protected:
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  bool isLoading_ = false;
};

}  // namespace hv
