/*
 * Passes a remote player's avatar requests on to the customizer that OnCreate adds to the same
 * object. Until that customizer exists, requests with a result answer false and the others do
 * nothing. Arguments that come by value or reference are moved or copied into shared data where
 * the customizer's coroutines need to hold them.
 */
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"

#include "Base/TemplateLifetimeScope.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"

#include "engine/Animation/Animator.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

// Without the named child the object's own transform serves as pivot. The animator is looked for
// on the pivot first, then among the object's children.
void OnlinePlayerAvatar::OnCreate() {
  engine::Transform* pivot = transform().Find(kPivotName);
  if (!pivot) pivot = &transform();
  engine::Animator* animator = pivot->owner()->GetComponent<engine::Animator>();
  if (!animator) animator = object().GetComponentInChildren<engine::Animator>(true);
  auto* cubes = CharacterMeshCreator::AddStandard(object());
  auto* customize = TemplateLifetimeScope::Inject(object().AddComponent<OnlinePlayerCustomize>(
      PlayerCustomize::Template{pivot, animator, cubes, std::string(AvatarLayers::kOnlinePlayer), false}));
  // The state is looked up on this same object; the customizer checks for null before each use, so
  // a player without one can still be dressed.
  customize->Constructor(object().GetComponent<IOnlinePlayerAvatarState>());
  customize_ = customize;
}

engine::Task<bool> OnlinePlayerAvatar::RequestEquipItem(ItemEquipData itemData, engine::CancellationToken ct) {
  if (!customize_) co_return false;
  auto equipping = customize_->RequestEquipItem(std::make_shared<ItemEquipData>(std::move(itemData)), std::move(ct));
  co_return co_await equipping;
}

engine::Task<bool> OnlinePlayerAvatar::RequestRemoveItem(std::string address) {
  if (!customize_) co_return false;
  auto removing = customize_->RequestRemoveItem(std::move(address));
  co_return co_await removing;
}

void OnlinePlayerAvatar::RequestChangeTargetBone(const ItemEquipData& itemData, int index) {
  if (customize_) customize_->RequestChangeTargetBone(std::make_shared<ItemEquipData>(itemData), index);
}

void OnlinePlayerAvatar::RequestChangeTransform(const ItemEquipData& itemData, int index) {
  if (customize_) customize_->RequestChangeTransform(itemData, index);
}

engine::Task<bool> OnlinePlayerAvatar::RequestUpdateSkin(std::string address, std::shared_ptr<AvatarInfo> avatarInfo,
                                                         bool isOverride) {
  if (!customize_) co_return false;
  auto updating = customize_->RequestUpdateSkin(std::move(address), std::move(avatarInfo), isOverride);
  co_return co_await updating;
}

void OnlinePlayerAvatar::RequestUpdateCube(const google::protobuf::Struct& cubes) {
  if (customize_) customize_->RequestUpdateCube(cubes);
}

// True only if there are cubes and every one still exists. With three references of which one is
// empty the answer is false, as it is for an empty list.
bool OnlinePlayerAvatar::WearsCubes() const {
  const OnlinePlayerCustomize* customize = customize_.Get();
  if (!customize || customize->CubeObjects().empty()) return false;
  for (const auto& cube : customize->CubeObjects()) {
    if (!cube.Get()) return false;
  }
  return true;
}

void OnlinePlayerAvatar::UpdateScale(float size) {
  if (customize_) customize_->UpdateScale(size);
}

void OnlinePlayerAvatar::SetVisibility(bool visible) {
  // The customizer hides only the skin; the pivot carries the worn items as well.
  engine::Transform* pivot = transform().Find(kPivotName);
  // The pivot is switched on before the customizer shows the skin and off after it hides it, so
  // the customizer works on an active pivot both ways. Without the child, only the customizer
  // acts.
  if (visible && pivot) pivot->owner()->SetActive(true);
  if (customize_) customize_->SetVisibility(visible);
  if (!visible && pivot) pivot->owner()->SetActive(false);
}

}  // namespace hv
