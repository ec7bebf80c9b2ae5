#include "Core/UI/Customize/SkinRowCellModel.h"


#include <algorithm>
#include <utility>

namespace hv {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void SkinRowCellModel::OnStart() {
  avatars_->OnUpdateSkin()
      .Subscribe([this](const std::string& address) { OnUpdateSkin(address); })
      .AddTo(this);
}

void SkinRowCellModel::SetData(std::vector<std::string> addresses, bool isUsable,
                               std::shared_ptr<engine::Sprite> icon) {
  addresses_ = std::move(addresses);
  const std::string first = addresses_.empty() ? std::string() : addresses_.front();
  if (address_.Value() == first && icon_.Value() == icon) return;
  address_.SetValue(first);
  isUsable_.SetValue(isUsable);
  icon_.SetValue(std::move(icon));
  ReloadEquipState();
}

void SkinRowCellModel::ReloadEquipState() {
  isEquip_.SetValue(Contains(addresses_, avatars_->CurrentSkinAddress()));
}

void SkinRowCellModel::SetAsUploadButton(std::string address, bool isUpload) {
  address_.SetValue(std::move(address));
  isUploadButton_.SetValue(isUpload);
}

void SkinRowCellModel::OnUpdateSkin(const std::string& address) { isEquip_.SetValue(Contains(addresses_, address)); }

}  // namespace hv
