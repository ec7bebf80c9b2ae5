#pragma once
// ShopCell: the one cell of every avatar shop list: icon, name, price button, info
// button, selection frame, sound marker (emotes), bonus badge (gem packs) and bought
// marker; any part but the button may be absent. ShopIconRowGroup: a row of cells.
//
//   cell->SetData(data);          // shows the item; the icon and sound load lazily
//   cell->OnButtonClicked().Subscribe([](const hv::ShopCellDataPtr& d) { ... }).AddTo(this);
//
// Icons load once per cell data and stay in it; a late icon or sound answer is applied
// only while the cell still shows the item it was asked for (a recycled cell never
// shows another item's icon). Main thread only.

#include "Core/Shops/Shop/ShopItemData.h"
#include "Core/Shops/Shop/List/IShopCellSource.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/QuarryKnights/Widgets/PurchaseButton.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace hv {

struct ShopCellData {
  ShopItemData itemData;
  // Kept once loaded, so that a recycled cell shows it again without loading.
  std::shared_ptr<engine::Sprite> icon;
  bool iconLoaded = false;
  bool isSelected = false;
};
using ShopCellDataPtr = std::shared_ptr<ShopCellData>;

class ShopCell : public engine::Behaviour {
 public:
  struct Parts {
    EasyFadeUIView* uiView = nullptr;
    engine::Image* iconImage = nullptr;
    engine::SceneObject* selectedImage = nullptr;
    engine::Button* button = nullptr;
    engine::Label* nameText = nullptr;
    PurchaseButton* purchaseButton = nullptr;
    engine::Button* infoButton = nullptr;
    engine::SceneObject* soundIcon = nullptr;
    engine::SceneObject* bonusLabel = nullptr;
    engine::Label* bonusText = nullptr;
    engine::SceneObject* isPurchasedObject = nullptr;
  };

  // The layout a cell without children builds for itself when it is created.
  enum class Style { None, Row, Card, Icon };

  ShopCell() = default;
  ShopCell(const ShopCell& other)
      : engine::Behaviour(other), style(other.style), styleSize(other.styleSize), parts_(other.parts_) {}
  HV_CLONEABLE(ShopCell)

  Style style = Style::None;
  float styleSize = 0.f;  // the row's or card's width, the icon's side

  const std::string& Id() const { return id_; }
  const ShopCellDataPtr& Data() const { return data_; }
  engine::Observable<ShopCellDataPtr> OnButtonClicked() const { return clicked_.AsObservable(); }
  // Taps of the info button; never fires without one.
  engine::Observable<ShopCellDataPtr> OnInfoButtonClicked() const { return infoClicked_.AsObservable(); }

  // Where icons, sound markers and badge texts come from; without one the cell shows
  // none of them.
  void SetSource(std::shared_ptr<IShopCellSource> source) { source_ = std::move(source); }
  void SetData(ShopCellDataPtr data);
  void SetSelected(bool isSelected);
  void SetInvisible();

  // The name the cell shows for an item (the gem texts of a gem pack).
  static std::string NameOf(const ShopItemData& item);

  /* TEMPLATE PARTS (copied with the cell; they point into the copy) */
  void SetParts(const Parts& parts);
  const Parts& GetParts() const { return parts_; }
  bool IsIconShown() const;

 protected:
  void OnCreate() override;

 private:
  struct PartRefs {
    engine::Ref<EasyFadeUIView> uiView;
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::SceneObject> selectedImage, soundIcon, bonusLabel, isPurchasedObject;
    engine::Ref<engine::Button> button, infoButton;
    engine::Ref<engine::Label> nameText, bonusText;
    engine::Ref<PurchaseButton> purchaseButton;
  };
  engine::Task<void> LoadIconAsync(ShopCellDataPtr data);
  engine::Task<void> CheckSoundAsync(ShopCellDataPtr data);
  engine::Task<void> LoadNameAsync(ShopCellDataPtr data);
  void ShowIcon(const std::shared_ptr<engine::Sprite>& icon);

  Parts parts_;  // as set on the template; OnCreate takes the copy's own
  PartRefs refs_;
  std::shared_ptr<IShopCellSource> source_;
  ShopCellDataPtr data_;
  std::string id_;
  engine::Subject<ShopCellDataPtr> clicked_;
  engine::Subject<ShopCellDataPtr> infoClicked_;
};

class ShopIconRowGroup : public engine::Behaviour {
 public:
  ShopIconRowGroup() = default;
  ShopIconRowGroup(const ShopIconRowGroup& other)
      : engine::Behaviour(other), cellsPerRow(other.cellsPerRow), cellSize(other.cellSize) {}
  HV_CLONEABLE(ShopIconRowGroup)

  // The cells a row without children builds when it is created.
  int cellsPerRow = 4;
  float cellSize = 130.f;

  // The row's cells: the ShopCell children, in order.
  std::vector<ShopCell*> Cells() const;
  int CellCount() const { return cellsPerRow; }
  const std::vector<ShopCellDataPtr>& DataList() const { return dataList_; }
  engine::Observable<ShopCellDataPtr> OnCellSelected() const { return selected_.AsObservable(); }
  engine::Observable<ShopCellDataPtr> OnInfoButtonClicked() const { return info_.AsObservable(); }

  void SetData(std::vector<ShopCellDataPtr> dataList);
  void SetSelected(const std::string& id);
  void SetSource(const std::shared_ptr<IShopCellSource>& source);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  std::vector<ShopCellDataPtr> dataList_;
  std::shared_ptr<IShopCellSource> source_;
  engine::Subject<ShopCellDataPtr> selected_;
  engine::Subject<ShopCellDataPtr> info_;
};

}  // namespace hv
