#pragma once
// StageImporter: the area build's per-node step that gathers what the stage
// environment, the framed-art replacer and the camera features switch later:
// emissive renderers by group, screen targets by screen id, shortcut cameras by key
// and remote-controlled particle effects by group. A component of the area scene.
//
//   auto* stage = areaScene->AddComponent<hv::StageImporter>();
//   stage->SetEffectMasterData(effects);
//   stage->Init(areaMasterData);                        // once, before the first node
//   stage->Import(attribute, *node, options, renderer, isComplete);   // per node with options
//   for (const auto& r : stage->EmissionObjDic().at("neon")) if (r) r->...;
//
// Entries are held by Ref: an object destroyed since reads as none. An effect node is
// replaced by a new object carrying an EffectGimmick; that gimmick makes its particle
// system only once the area import completes, so EffectObjDic lists a remote group's
// particle systems as they exist when it is read. Main thread only.

#include "Core/Records/Area/AreaMasterData.h"
#include "Core/Records/Area/ExtraOptions.h"
#include "Core/Records/Area/ObjectAttribute.h"
#include "Core/Records/MasterAssets/EffectMasterData.h"
#include "Core/World/Stage/ShortcutCamera.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Input/Input.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class EffectGimmick;

class StageImporter : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr std::string_view FireEffectType = "fire";

  // Keeps the scope that injects the importer (AreaImporterLifetimeScope): the effect
  // gimmicks it makes during the build are injected from it.
  void InjectFrom(engine::LifetimeScope& scope) override { scope_ = engine::Ref<engine::LifetimeScope>(&scope); }

  void SetEffectMasterData(std::shared_ptr<const EffectMasterData> data) { effectMasterData_ = std::move(data); }
  const std::shared_ptr<const EffectMasterData>& effectMasterData() const { return effectMasterData_; }
  const std::shared_ptr<const AreaMasterData>& areaMasterData() const { return areaMasterData_; }

  // Remembers the area and lists its screens (current list, else the original one)
  // in ScreenTargetDic without objects yet.
  void Init(std::shared_ptr<const AreaMasterData> areaMasterData);
  // One node with options: emission, screen, camera and effect steps, in that order.
  // `renderer` may be none.
  // `extraOptions` (none: null) is read during the call only.
  void Import(const ObjectAttribute& objectAttribute, engine::SceneObject& part, const ExtraOptions* extraOptions,
              engine::Renderer* renderer, engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty);
  void Import(const ObjectAttribute& objectAttribute, engine::SceneObject& part,
              const std::optional<ExtraOptions>& extraOptions, engine::Renderer* renderer,
              engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
    Import(objectAttribute, part, extraOptions ? &*extraOptions : nullptr, renderer,
           std::move(isCompleteReactiveProperty));
  }

  /* READ AFTER THE BUILD */
  const std::map<std::string, std::vector<engine::Ref<engine::Renderer>>>& EmissionObjDic() const {
    return emissionObjDic_;
  }
  // A listed screen that no node matched maps to none.
  const std::map<std::string, engine::Ref<engine::SceneObject>>& ScreenTargetDic() const { return screenTargetDic_; }
  // A shortcut that names no key is under Key::None.
  const std::map<engine::Key, engine::Ref<ShortcutCamera>>& VirtualCameraDic() const { return virtualCameraDic_; }
  // The particle systems of each remote group that exist now.
  std::map<std::string, std::vector<engine::ParticleRenderer*>> EffectObjDic() const;
  // The particle template named "fire", the effects' scale reference; none without one.
  std::optional<std::string> FireEffectTemplate() const;

 private:
  engine::Ref<engine::LifetimeScope> scope_;
  void ImportEmission(const ExtraOptions& options, engine::Renderer* renderer);
  void ImportScreen(const ObjectAttribute& attribute, engine::SceneObject& part, const ExtraOptions* options);
  void ImportCamera(engine::SceneObject& part, const ExtraOptions& options);
  void ImportEffect(engine::SceneObject& part, const ExtraOptions& options,
                    engine::ReadOnlyReactiveProperty<bool> isComplete);

  std::shared_ptr<const EffectMasterData> effectMasterData_;
  std::shared_ptr<const AreaMasterData> areaMasterData_;
  std::map<std::string, std::vector<engine::Ref<engine::Renderer>>> emissionObjDic_;
  std::map<std::string, engine::Ref<engine::SceneObject>> screenTargetDic_;
  std::map<engine::Key, engine::Ref<ShortcutCamera>> virtualCameraDic_;
  std::map<std::string, std::vector<engine::Ref<EffectGimmick>>> effectGimmicks_;
};

}  // namespace hv
