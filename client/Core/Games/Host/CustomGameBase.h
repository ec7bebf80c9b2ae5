#pragma once
// CustomGameBase: the presenter base of every custom game. The custom-game host builds
// one Param per created game (its rule record and the area scene's references), hands
// it to every CustomGameBase component on the game's root object and then calls Setup.
//
//   class MyGamePresenter : public hv::CustomGameBase {
//     void Setup() override { auto importer = param()->AreaImporter; ... }
//   };
//
// The references are weak: each reads null once its object is gone. Main thread only.

#include "Core/World/Area/AreaImporter.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/Records/CustomRule/CustomRuleData.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/World/Gimmick/Media/AudioPlayer.h"
#include "Core/UI/Hud/InGameUIController.h"

#include "engine/CameraRig/OrbitRig.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <memory>

namespace hv {

class CustomGameBase : public engine::Behaviour {
 public:
  // One per created game, shared by all its CustomGameBase components.
  struct Param {
    CustomRuleData Data;
    engine::Ref<engine::Camera> InGameUICamera;
    engine::Ref<hv::AreaImporter> AreaImporter;
    engine::Ref<hv::InGameUIController> InGameUIController;
    ComponentRef<IPlayerSpawner> PlayerSpawner;
    engine::Ref<engine::OrbitRig> BaseFreeLook;
    engine::Ref<engine::SceneObject> BaseUI;
    engine::Ref<hv::AudioPlayer> AudioPlayer;
  };

  void SetParam(std::shared_ptr<Param> param) { param_ = std::move(param); }
  // None until the host sets it.
  const std::shared_ptr<Param>& param() const { return param_; }

  // Called by the host once the Param is set; runs synchronously (a game's own
  // asynchronous set-up goes on after the host has moved on).
  virtual void Setup() {}

 private:
  std::shared_ptr<Param> param_;
};

}  // namespace hv
