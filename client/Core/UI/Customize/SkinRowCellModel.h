#pragma once
// SkinRowCellModel: one slot of the skin tab's rows: the skin's address list (the first
// is the skin a tap puts on), its icon and whether it is usable, whether the local user
// wears it (following the avatar repository's skin changes), and whether the slot is the
// upload button. Its slot's scope hands it the avatar repository. Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarRepository.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

class SkinRowCellModel : public engine::Behaviour, public engine::Injectable {
 public:
  SkinRowCellModel() = default;
  SkinRowCellModel(const SkinRowCellModel& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(SkinRowCellModel)

  HV_INJECT(AppService<AvatarRepository>)
  void Construct(AvatarRepository* avatars) { avatars_ = avatars; }

  // Keeps the list; the same first address with the same icon changes nothing else.
  void SetData(std::vector<std::string> addresses, bool isUsable, std::shared_ptr<engine::Sprite> icon);
  void ReloadEquipState();
  void SetAsUploadButton(std::string address, bool isUpload);
  void OnUpdateSkin(const std::string& address);

  const std::string& Address() const { return address_.Value(); }
  const std::vector<std::string>& Addresses() const { return addresses_; }
  bool IsUsable() const { return isUsable_.Value(); }
  bool IsEquip() const { return isEquip_.Value(); }
  bool IsUploadButton() const { return isUploadButton_.Value(); }
  engine::ReadOnlyReactiveProperty<std::string> OnUpdateAddress() const { return address_; }
  engine::ReadOnlyReactiveProperty<std::shared_ptr<engine::Sprite>> OnUpdateIcon() const { return icon_; }
  engine::ReadOnlyReactiveProperty<bool> OnSwitchEquipState() const { return isEquip_; }
  engine::ReadOnlyReactiveProperty<bool> OnUpdateIsUploadButton() const { return isUploadButton_; }
  engine::ReadOnlyReactiveProperty<bool> OnUpdateUsable() const { return isUsable_; }

 protected:
  void OnStart() override;

 private:
  AvatarRepository* avatars_ = nullptr;
  engine::ReactiveProperty<std::string> address_{std::string()};
  engine::ReactiveProperty<std::shared_ptr<engine::Sprite>> icon_{nullptr};
  engine::ReactiveProperty<bool> isEquip_{false};
  engine::ReactiveProperty<bool> isUploadButton_{false};
  engine::ReactiveProperty<bool> isUsable_{true};
  std::vector<std::string> addresses_;
};

}  // namespace hv
