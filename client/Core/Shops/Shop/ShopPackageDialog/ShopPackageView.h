#pragma once
// ShopPackageView: the contents of a package (its `includes`) in a list, the package's
// and the selected item's names, the customise button (items) and the info button.
// ShopPackageRotateCharacterView: hands the gestures over the dialog's preview image to
// the shop's preview camera. Main thread only.

#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/Shops/Shop/List/ShopListStyles.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Label.h"
#include "engine/UI/UIEvents.h"

namespace hv {

class ShopPackageView : public engine::Behaviour {
 public:
  struct Parts {
    ShopListStyleListController* list = nullptr;
    engine::Label* packageName = nullptr;
    engine::Label* itemName = nullptr;
    engine::Button* customizeButton = nullptr;
    engine::Button* infoButton = nullptr;
    engine::SceneObject* previewImage = nullptr;
    engine::RawImage* previewPicture = nullptr;  // where the shop's preview shows meanwhile
  };
  void SetParts(const Parts& parts) { parts_ = parts; }
  const Parts& GetParts() const { return parts_; }

  engine::Observable<ShopCellDataPtr> OnCellSelected() const { return selected_.AsObservable(); }
  engine::Observable<engine::Unit> OnCustomizeButtonClicked() const { return customize_.AsObservable(); }
  engine::Observable<engine::Unit> OnInfoButtonClicked() const { return info_.AsObservable(); }

  void SetCellSource(std::shared_ptr<IShopCellSource> source) {
    if (parts_.list != nullptr) parts_.list->SetCellSource(std::move(source));
  }
  void Setup(const ShopItemData& package);
  void SetSelected(const ShopItemData& item);
  void SetPreviewVisible(bool visible);
  bool IsPreviewVisible() const { return parts_.previewImage && parts_.previewImage->IsActiveSelf(); }
  bool IsCustomizeButtonShown() const {
    return parts_.customizeButton && parts_.customizeButton->object().IsActiveSelf();
  }
  std::size_t ItemCount() const { return parts_.list ? parts_.list->CellDataList().size() : 0; }

 protected:
  void OnStart() override;

 private:
  Parts parts_;
  engine::Subject<ShopCellDataPtr> selected_;
  engine::Subject<engine::Unit> customize_, info_;
};

class ShopPackageRotateCharacterView : public engine::Behaviour,
                                       public engine::PointerEnterReceiver,
                                       public engine::PointerExitReceiver,
                                       public engine::DragReceiver {
 public:
  void Setup(ShopRotateCharacterView* master) { master_ = master; }
  void OnPointerEnter(engine::PointerEventData& e) override {
    if (auto* m = master_.Get()) m->OnPointerEnter(e);
  }
  void OnPointerExit(engine::PointerEventData& e) override {
    if (auto* m = master_.Get()) m->OnPointerExit(e);
  }
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& e) override {
    if (auto* m = master_.Get()) m->OnDrag(e);
  }
  void OnEndDrag(engine::PointerEventData&) override {}

 private:
  engine::Ref<ShopRotateCharacterView> master_;
};

}  // namespace hv
