/*
 * Sorts the nodes of an area into maps by tag, screen id or key while the area is built. Init
 * seeds the screen map, then Import passes a node through the steps its attribute flags call for,
 * and each step picks its own kind of entry from the node's options. The scope and effect data
 * must be set before the first effect node, because that step uses them at once. Effect gimmicks
 * are stored rather than their particle systems, which are looked up when the map is asked for.
 */
#include "Core/World/Stage/StageImporter.h"

#include "Core/Records/Extensions/StringExtension.h"
#include "Core/World/Gimmick/Effect/EffectGimmick.h"

#include "engine/Core/Exception.h"

#include <algorithm>
#include <cctype>

namespace hv {

namespace {
using Option = ExtraOptions::OptionType::Type;

bool Is(const ExtraOptions::OvraData& entry, Option type) {
  return ExtraOptions::OptionType::ToEnum(entry.code) == type;
}

// Empty text counts as blank too. The unsigned char parameter matters: isspace is undefined for
// negative values, which plain char can give for non-ASCII bytes.
bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

void StageImporter::Init(std::shared_ptr<const AreaMasterData> areaMasterData) {
  areaMasterData_ = std::move(areaMasterData);
  if (!areaMasterData_ || !areaMasterData_->screenMasterData) return;
  const ScreenMasterData& screens = *areaMasterData_->screenMasterData;
  // The current list wins as soon as it is present, even with no entries; the original is used
  // only when the current one is missing.
  const ScreenMasterData::Data* list =
      screens.current && screens.current->screens ? screens.current.get() : screens.origin.get();
  if (!list || !list->screens) return;
  for (const auto& screen : *list->screens) {
    if (IsBlank(screen.id)) continue;
    // try_emplace leaves an existing entry alone, so a repeated id cannot reset a target already
    // found.
    screenTargetDic_.try_emplace(screen.id);  // a listed id is kept once
  }
}

void StageImporter::Import(const ObjectAttribute& objectAttribute, engine::SceneObject& part,
                           const ExtraOptions* options, engine::Renderer* renderer,
                           engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
  if (objectAttribute.isEmission && options) ImportEmission(*options, renderer);
  // This step runs without the flag or options, since a node can match by name alone. It comes
  // before the effect step, which copies the part's name: a node that is both screen and effect
  // gives its effect object the screen id as name.
  ImportScreen(objectAttribute, part, options);
  if (objectAttribute.isCamera && options) ImportCamera(part, *options);
  if (objectAttribute.isEffect && options) ImportEffect(part, *options, std::move(isCompleteReactiveProperty));
}

void StageImporter::ImportEmission(const ExtraOptions& options, engine::Renderer* renderer) {
  if (!renderer) return;
  for (const auto& entry : options.ovra_data) {
    // A node with Emission entries tagged "a" and "b" puts the same renderer in both groups.
    if (Is(entry, Option::Emission)) emissionObjDic_[entry.data.tag].emplace_back(renderer);
  }
}

void StageImporter::ImportScreen(const ObjectAttribute& attribute, engine::SceneObject& part,
                                 const ExtraOptions* options) {
  if (options && attribute.isScreen) {
    for (const auto& entry : options->ovra_data) {
      if (!Is(entry, Option::Screen)) continue;
      part.SetName(entry.data.id);
      // Assignment adds ids that Init did not list, and a later node with the same id replaces the
      // earlier one. With several Screen entries the ids all lead to this part, which keeps the
      // last id as its name.
      screenTargetDic_[entry.data.id] = engine::Ref<engine::SceneObject>(&part);
    }
    return;
  }
  // A listed screen's target may carry no Screen entry: it is matched by its name.
  auto listed = screenTargetDic_.find(part.name());
  // Only an existing key is filled, so ordinary nodes add nothing to the map. Init must therefore
  // have run before.
  if (listed != screenTargetDic_.end()) listed->second = engine::Ref<engine::SceneObject>(&part);
}

void StageImporter::ImportCamera(engine::SceneObject& part, const ExtraOptions& options) {
  engine::SceneObject& holder = part.transform().childCount() > 0 ? part.transform().GetChild(0)->object() : part;
  auto* camera = holder.AddComponent<ShortcutCamera>();
  camera->SetPriority(0);
  camera->SetEnabled(false);
  for (const auto& entry : options.ovra_data) {
    if (!Is(entry, Option::Camera)) continue;
    // Entries with different shortcuts share the node's one camera. For a shortcut used twice, the
    // last camera imported stays.
    virtualCameraDic_[StringExtension::ToKeyCode(entry.data.shortcut_key)] = engine::Ref<ShortcutCamera>(camera);
  }
}

void StageImporter::ImportEffect(engine::SceneObject& part, const ExtraOptions& options,
                                 engine::ReadOnlyReactiveProperty<bool> isComplete) {
  auto* effectObject = engine::SceneObject::Create(part.name());
  // The node's scale stays with the node: effects are scaled by their own settings.
  effectObject->transform().SetParent(part.transform().parent(), /*worldPositionStays=*/false);
  // Local values are copied under the same parent, so the new object lands where the node stands.
  effectObject->transform().SetLocalPosition(part.transform().localPosition());
  effectObject->transform().SetLocalRotation(part.transform().localRotation());
  part.SetActive(false);

  auto* gimmick = effectObject->AddComponent<EffectGimmick>();
  engine::LifetimeScope* scope = scope_.Get();
  if (!scope) {
    // The new object is already in the scene, so it is removed before the throw.
    engine::DestroyNow(effectObject);
    throw engine::InvalidOperationException("StageImporter has no scope to inject its effect gimmicks from");
  }
  gimmick->InjectFrom(*scope);
  gimmick->SetEffectMasterData(effectMasterData_);
  std::optional<std::string> remoteGroup;
  for (const auto& entry : options.ovra_data) {
    const auto& data = entry.data;
    if (Is(entry, Option::Switch)) {
      gimmick->SetTag(data.tag);
      gimmick->SetConditionTypeString(data.type);
    } else if (Is(entry, Option::Remote_Control)) {
      // The group is only remembered here and registered after Init; with several such entries the
      // last tag counts.
      remoteGroup = data.tag;
      gimmick->SetIsRemoteControl(true);
    } else if (Is(entry, Option::Effect)) {
      effectObject->SetName(part.name());
      gimmick->SetEffectType(data.type);
      gimmick->SetScale(data.scale);
      gimmick->SetXYZ_Scale(data.xyz_scale);
      gimmick->SetLoop(data.loop);
      gimmick->SetCycle(data.cycle);
      gimmick->SetDelay(data.delay);
      gimmick->SetAdditionalEffect(data.additional_effect);
      gimmick->SetPower(data.power);
      gimmick->SetColliderSize(data.collider_size);
    }
  }
  // Init follows the loop so that the gimmick has its settings whatever order the entries came in.
  gimmick->Init(std::move(isComplete));
  if (remoteGroup) effectGimmicks_[*remoteGroup].emplace_back(gimmick);
}

std::map<std::string, std::vector<engine::ParticleRenderer*>> StageImporter::EffectObjDic() const {
  std::map<std::string, std::vector<engine::ParticleRenderer*>> out;
  for (const auto& [group, gimmicks] : effectGimmicks_) {
    // Creates the group even if no particle system exists yet, so a reader finds an empty list.
    // The map is rebuilt per call and holds plain pointers, so read it afresh instead of keeping
    // it.
    auto& list = out[group];
    for (const auto& gimmick : gimmicks) {
      if (gimmick && gimmick->SelfEffect()) list.push_back(gimmick->SelfEffect());
    }
  }
  return out;
}

std::optional<std::string> StageImporter::FireEffectTemplate() const {
  return effectMasterData_ ? effectMasterData_->GetEffectPrefab(FireEffectType) : std::nullopt;
}

}  // namespace hv
