#pragma once
// GimmickImporter: the last per-node step of the area build. For a node with option
// entries it turns the node's ObjectAttribute flags and entries into gimmick components
// in a fixed order (visibility on switches, platforms, doors, switches, chairs,
// checkpoints, warps, bounce pads, media targets, timer switches, markers), registers
// those that other features look up in GimmickService, and records the image and
// video targets for the media step after the build. The gimmicks it adds are
// injected from the scope that injected the importer (AreaImporterLifetimeScope) as
// each is added, since they are made after that scope's build; template copies (field
// items) carry scopes of their own.
//
//   importer->Constructor(sender, receiver, brain, effects, emotes);   // by the scene's builder
//   importer->SetPlayerSpawner(spawner);
//   auto import = importer->Import(area, attribute, node, options, isComplete);
//   co_await import;                                   // already complete
//
// A bad option of one component (an id that is no decimal integer, a warp without a
// collider, a missing template) skips that component with a log line naming the node;
// the node's other components still import. Destroying the importer (the area scene
// ends) empties GimmickService. Main thread only.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/Area/ObjectAttribute.h"
#include "Core/World/Gimmick/Contracts/ILocalCharacter.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"

#include "Base/AppService.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace hv {

class EffectMasterData;
class IPlayerSpawner;
class WSClientReceiver;
class WSClientSender;

// The object templates the importer copies: a field item, a field-item effect, a
// player spawn point and a text board.
struct OvraGimmickAssets {
  engine::Ref<engine::SceneObject> fieldItemGimmick;
  engine::Ref<engine::SceneObject> fieldItemEffectGimmick;
  engine::Ref<engine::SceneObject> playerSpawnPoint;
  engine::Ref<engine::SceneObject> textBoardGimmick;
};

class GimmickImporter : public engine::Behaviour, public engine::Injectable {
 public:
  using Dependencies = engine::Deps<AppService<SwitchGimmickManager>, AppService<GimmickService>>;
  void Construct(SwitchGimmickManager* switches, GimmickService* gimmicks);
  // Keeps the scope, for the gimmicks made later, then calls Construct.
  void InjectFrom(engine::LifetimeScope& scope) override;

  struct VideoData {
    std::string switchTag;
    std::vector<engine::Ref<engine::SceneObject>> targetList;
  };

  /* CONFIGURATION */
  void Constructor(std::shared_ptr<WSClientSender> wsClientSender, std::shared_ptr<WSClientReceiver> wsClientReceiver,
                   ILocalCharacterBrain* characterBrain, std::shared_ptr<const EffectMasterData> effectMasterData,
                   IEmotePlayer* emoteController);
  void SetGimmickAssets(OvraGimmickAssets assets) { assets_ = std::move(assets); }
  // The effect table arrives after construction when it is loaded with the area.
  void SetEffectMasterData(std::shared_ptr<const EffectMasterData> data) { effectMasterData_ = std::move(data); }
  void SetPlayerSpawner(IPlayerSpawner* playerSpawner) { playerSpawner_ = playerSpawner; }

  // Runs every step for the node at once; the returned task is already complete.
  // `extraOptions` (none: null) is read during the call only.
  engine::Task<void> Import(std::shared_ptr<const AreaMasterData> areaMasterData, ObjectAttribute objectAttribute,
                            engine::Transform* part, const ExtraOptions* extraOptions,
                            engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty);
  engine::Task<void> Import(std::shared_ptr<const AreaMasterData> areaMasterData, ObjectAttribute objectAttribute,
                            engine::Transform* part, const std::optional<ExtraOptions>& extraOptions,
                            engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
    return Import(std::move(areaMasterData), objectAttribute, part, extraOptions ? &*extraOptions : nullptr,
                  std::move(isCompleteReactiveProperty));
  }

  /* WHAT THE BUILD LEAVES FOR LATER STEPS */
  const std::map<const engine::SceneObject*, engine::Ref<engine::SceneObject>>& FieldItemGimmickDic() const {
    return fieldItemGimmickDic_;
  }
  const std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>, std::less<>>& ImageTargetDic() const {
    return imageTargetDic_;
  }
  const std::map<std::string, VideoData, std::less<>>& VideoTargetDic() const { return videoTargetDic_; }
  // Components skipped for bad options so far (each logged once).
  int SkippedCount() const { return skipped_; }

 protected:
  void OnDestroy() override;

 private:
  using Entries = std::vector<const ExtraOptions::OvraData*>;
  struct Node;

  // A new G on the object, injected from the importer's scope (a gimmick that takes
  // nothing is only added). Throws when the importer has no scope.
  template <class G>
  G* AddGimmick(engine::SceneObject& object) {
    G* gimmick = object.AddComponent<G>();
    if constexpr (std::is_base_of_v<engine::Injectable, G>) Inject(*gimmick);
    return gimmick;
  }
  void Inject(engine::Injectable& gimmick);

  // Runs one component's set-up; an error is logged with the node and skips it.
  void Guarded(const Node& node, std::string_view what, const std::function<void()>& step);

  void SetupVisibility(const Node& node);
  void SetupMove(const Node& node);
  void SetupRotate(const Node& node);
  void SetupLaunch(const Node& node);
  void SetupFieldItems(const Node& node);
  void SetupInfoWebSite(const Node& node);
  void SetupTextBoard(const Node& node);
  void SetupEffectTouchedPoint(const Node& node);
  void SetupWordCheck(const Node& node);
  void SetupAudibleDistance(const Node& node);
  void SetupPlaySound(const Node& node);
  void SetupSwing(const Node& node);
  void SetupPhysics(const Node& node);
  void SetupDoor(const Node& node);
  void SetupSwitches(const Node& node);
  void SetupChair(const Node& node);
  void SetupCheckPoint(const Node& node);
  void SetupWarp(const Node& node);
  void SetupMedia(const Node& node);
  void SetupVideo(const Node& node);
  void SetupTimerSwitch(const Node& node);
  void SetupMarkers(const Node& node);

  void RegisterImageTarget(std::string url, engine::SceneObject& target);
  void RegisterVideoTarget(std::string url, std::string switchTag, engine::SceneObject& target);

  engine::Ref<engine::LifetimeScope> scope_;
  SwitchGimmickManager* switches_ = nullptr;
  GimmickService* gimmicks_ = nullptr;
  std::shared_ptr<WSClientSender> wsClientSender_;
  std::shared_ptr<WSClientReceiver> wsClientReceiver_;
  ComponentRef<ILocalCharacterBrain> characterBrain_;
  std::shared_ptr<const EffectMasterData> effectMasterData_;
  ComponentRef<IEmotePlayer> emoteController_;
  IPlayerSpawner* playerSpawner_ = nullptr;
  OvraGimmickAssets assets_;

  std::map<const engine::SceneObject*, engine::Ref<engine::SceneObject>> fieldItemGimmickDic_;
  std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>, std::less<>> imageTargetDic_;
  std::map<std::string, VideoData, std::less<>> videoTargetDic_;
  int skipped_ = 0;
};

}  // namespace hv
