#pragma once
// WarpGimmick: takes a character that walks in to the spawn point named by Id: the
// character is frozen and the local player's input stopped, the screen fades out
// (0.5 s) when Fade is set, Delay seconds pass, the spawner respawns the character,
// the body is released and the screen fades back in (1.1 s) before control returns.
// Raid minions are not warped, and one warp runs at a time. However the warp ends
// (the warp object destroyed midway, a respawn that fails), the character is released
// and the input given back.
//
//   auto* warp = node->AddComponent<hv::WarpGimmick>();
//   warp->SetId("gate-b"); warp->SetFade(true);
//   warp->SetPlayerSpawner(spawner); warp->SetLocalPlayerCharacterBrain(brain);
//   warp->Init();
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/World/Gimmick/Shared/FadeManager.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class IPlayerSpawner;

class WarpGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  static constexpr float FadeOutTime = 0.5f;
  static constexpr float FadeInTime = 1.1f;

  // From the gimmick importer's scope.
  HV_INJECT(AppService<FadeManager>)
  void Construct(FadeManager* fades) { fades_ = fades; }

  void SetId(std::string id) { id_ = std::move(id); }
  const std::string& Id() const { return id_; }
  void SetDelay(float seconds) { delay_ = seconds; }
  void SetFade(bool on) { fade_ = on; }
  void SetPlayerSpawner(IPlayerSpawner* spawner) { playerSpawner_ = spawner; }
  void SetLocalPlayerCharacterBrain(ILocalCharacterBrain* brain) { brain_ = ComponentRef<ILocalCharacterBrain>(brain); }
  void Init();

  engine::Transform& Owner() override { return transform(); }
  bool IsWarping() const { return isWarping_; }

 protected:
  using CharacterDetector::ProcessEnterAction;
  void ProcessEnterAction(ICharacterActor& actor) override;

 private:
  engine::Task<void> WarpAsync(engine::Ref<engine::Component> actorComponent);
  void SetBrainEnabled(bool on);

  FadeManager* fades_ = nullptr;
  bool isWarping_ = false;
  std::string id_;
  float delay_ = 0.f;
  bool fade_ = false;
  IPlayerSpawner* playerSpawner_ = nullptr;
  ComponentRef<ILocalCharacterBrain> brain_;
};

}  // namespace hv
