#pragma once
// ShopPackageView: the contents of a package (its `includes`) in a list, the package's
// and the selected item's names, the customise button (items) and the info button.
// A name the catalogue does not carry (all but gem packs) comes from the cell source,
// as the shop's own cells and name label have theirs.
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
    cellSource_ = source;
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
  std::string PackageNameText() const { return parts_.packageName ? parts_.packageName->text() : std::string(); }
  std::string ItemNameText() const { return parts_.itemName ? parts_.itemName->text() : std::string(); }

 protected:
  void OnStart() override;

 private:
  enum class NameLabel { Package, Item };
  // Shows `item`'s name on the label, from the cell source when the catalogue has none;
  // a name that arrives after the label moved on to another item is dropped.
  void ShowName(NameLabel which, const ShopItemData& item);
  engine::Task<void> LoadNameAsync(NameLabel which, ShopItemData item);
  engine::Label* LabelOf(NameLabel which) const {
    return which == NameLabel::Package ? parts_.packageName : parts_.itemName;
  }
  std::string& NamedIdOf(NameLabel which) { return which == NameLabel::Package ? packageNameId_ : itemNameId_; }

  Parts parts_;
  std::shared_ptr<IShopCellSource> cellSource_;
  std::string packageNameId_, itemNameId_;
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
