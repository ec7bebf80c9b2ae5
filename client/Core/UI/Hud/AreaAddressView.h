#pragma once
// AreaAddressView and AreaIconView: the HUD's label of the current world and room, and
// the world's icon beside it (the home world's icon for a world without one).

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Sprite.h"

#include <map>
#include <memory>
#include <string>

namespace hv {

class AreaAddressView : public engine::Behaviour {
 public:
  AreaAddressView() = default;
  AreaAddressView(const AreaAddressView& other) : engine::Behaviour(other), addressText_(other.addressText_) {}
  HV_CLONEABLE(AreaAddressView)

  void SetAddressText(engine::Label* label) { addressText_ = label; }
  void SetAddress(const std::string& areaName) {
    if (addressText_) addressText_->SetText(areaName);
  }

 private:
  engine::Ref<engine::Label> addressText_;
};

class AreaIconView : public engine::Behaviour {
 public:
  static constexpr const char* FallbackAreaId = "novim-skyland";

  AreaIconView() = default;
  AreaIconView(const AreaIconView& other)
      : engine::Behaviour(other), icon_(other.icon_), areaIconTable_(other.areaIconTable_) {}
  HV_CLONEABLE(AreaIconView)

  void SetIcon(engine::Image* icon) { icon_ = icon; }
  void SetAreaIcon(const std::string& areaId, std::shared_ptr<engine::Sprite> sprite) { areaIconTable_[areaId] = std::move(sprite); }

  void SetAreaIcon(const std::string& areaId) {
    if (!icon_) return;
    auto it = areaIconTable_.find(areaId);
    if (it == areaIconTable_.end()) it = areaIconTable_.find(FallbackAreaId);
    // Without an icon of its own the area keeps the image's (the generic area icon).
    if (it != areaIconTable_.end()) icon_->SetSprite(it->second);
  }

 private:
  engine::Ref<engine::Image> icon_;
  std::map<std::string, std::shared_ptr<engine::Sprite>> areaIconTable_;
};

}  // namespace hv
