#pragma once
// CustomGameHandler: the custom-game host of an area scene. When it starts it reads the
// current world's custom rules and the area name of the local player's address, and
// creates this area's games from their templates ("CustomGame/{game id}.template") as
// its children, one after the other. Every game gets a fresh rule record and one Param
// with the area scene's references; each CustomGameBase component on the game's root
// object receives it and is set up. A game whose root object is destroyed comes back
// 3000 ms later with the same rule record. The kunai game is never created here.
//
//   auto* host = areaRoot->AddComponent<hv::CustomGameHandler>();
//   host->SetAreaImporter(importer);   // ... the seven references, before it starts
//
// A template that cannot be made fails its load and stops the start-up sequence (the
// error reaches the global handler). Main thread only.

#include "Base/AppService.h"
#include "Core/Games/Host/CustomGameBase.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

#include "qk-world.pb.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

// The custom rules of the current world.
class CustomRuleUtility {
 public:
  CustomRuleUtility() = delete;
  static std::vector<proto::CustomRule> GetCustomRule();
};

class CustomGameHandler : public engine::Behaviour, public engine::Injectable {
 public:
  // The user's slot gives the area whose games start (its scope, GameLifetimeScope, hands it in).
  HV_INJECT(AppService<UserRepositorySlot>)
  void Construct(UserRepositorySlot* users) { users_ = users; }
  static constexpr std::string_view CustomGameTemplatePathFormant = "CustomGame/{0}.template";
  static constexpr int RecreateDelayMs = 3000;

  // The games of an area in creation order, each with the rule record it gets; empty
  // when the rules enable no custom games.
  static std::vector<CustomRuleData> GamesOf(const std::vector<proto::CustomRule>& rules, const std::string& areaName);
  static std::string TemplateAddress(std::string_view gameId);
  // The raid battle's player rules: the default one and the sheep area's.
  static CustomRuleData DefaultRaidBattleRule();
  static CustomRuleData SheepRaidBattleRule();

  engine::Task<void> LoadCustomGameAsync(CustomRuleData data);

  /* SCENE REFERENCES, copied into every Param */
  void SetInGameUICamera(engine::Camera* camera) { inGameUICamera_ = engine::Ref<engine::Camera>(camera); }
  void SetAreaImporter(AreaImporter* importer) { areaImporter_ = engine::Ref<AreaImporter>(importer); }
  void SetInGameUIController(InGameUIController* c) { inGameUIController_ = engine::Ref<InGameUIController>(c); }
  void SetPlayerSpawner(IPlayerSpawner* spawner) { playerSpawner_ = ComponentRef<IPlayerSpawner>(spawner); }
  void SetBaseFreeLook(engine::OrbitRig* rig) { baseFreeLook_ = engine::Ref<engine::OrbitRig>(rig); }
  void SetBaseUI(engine::SceneObject* baseUI) { baseUI_ = engine::Ref<engine::SceneObject>(baseUI); }
  void SetAudioPlayer(AudioPlayer* player) { audioPlayer_ = engine::Ref<AudioPlayer>(player); }

  // The live games made by this host, in creation order, for tests and tools.
  std::vector<engine::SceneObject*> Games() const;

 protected:
  void OnStart() override;

 private:
  UserRepositorySlot* users_ = nullptr;
  engine::Task<void> StartAsync();
  engine::Task<void> RecreateLater(CustomRuleData data);

  engine::Ref<engine::Camera> inGameUICamera_;
  engine::Ref<AreaImporter> areaImporter_;
  engine::Ref<InGameUIController> inGameUIController_;
  ComponentRef<IPlayerSpawner> playerSpawner_;
  engine::Ref<engine::OrbitRig> baseFreeLook_;
  engine::Ref<engine::SceneObject> baseUI_;
  engine::Ref<AudioPlayer> audioPlayer_;
  std::vector<engine::Ref<engine::SceneObject>> games_;
};

}  // namespace hv
