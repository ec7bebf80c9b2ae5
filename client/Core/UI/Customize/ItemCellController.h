#pragma once
// ItemCellController: the item tab's scrolling grid of the items the user may wear,
// usable ones first in the repository's order, then the unusable ones (with an
// overlay). Rows of numberOfCellsPerRow columns are cells of a recycling list; a tap
// on a column equips the item into the chosen slot, moves it there or takes it off.
// Thumbnails load only for rows that become visible, each address once.
//
//   auto* grid = list->AddComponent<hv::ItemCellController>(hv::ItemCellController::Parts{...});
//   grid->Construct(localPlayerCustomize, itemSlotHandler);   // by the tab's scope
//
// The list is (re)built once the canvas group that gates it is interactable and after
// every OnUpdateAvatar; of rebuilds requested while one runs only the newest runs.
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/AvatarThumbnailService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/UI/Customize/ItemRowCellModel.h"
#include "Core/UI/Customize/ItemSlotHandler.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/RecyclingListView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {




// One grid position's widgets: shown while it holds an item.
class ItemRowCellView : public engine::Behaviour {
 public:
  ItemRowCellView() = default;
  ItemRowCellView(const ItemRowCellView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(ItemRowCellView)

  void SetActive(bool isActive);
  void SetIcon(std::shared_ptr<engine::Sprite> sprite);
  void SetEquipState(bool isEquip);
  void SetUnusableImageActive(bool isActive);
  engine::Button* Button() const;
  engine::Image* IconImage() const;
  bool ShowsEquipMark() const;
  bool ShowsUnusable() const;
  bool ShowsItem() const;

  // The column's widgets under a new object.
  static ItemRowCellView* Create(engine::SceneObject* parent, std::string name, engine::Vector2 position);

 private:
  // Looked up by path: the view may be a copy made before its children.
  engine::SceneObject* Container() const;
  engine::Image* PartImage(const char* path) const;
};

// One column's presenter: binds its model to its view and handles the tap.
class ItemRowCellPresenter : public engine::Behaviour {
 public:
  ItemRowCellPresenter() = default;
  ItemRowCellPresenter(const ItemRowCellPresenter& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(ItemRowCellPresenter)

  // By the grid's controller when it first shows the column: the view is the column's own.
  void Construct(AvatarRepository* avatars, AVPlayerService* av, LocalPlayerCustomize* localPlayerCustomize,
                 ItemSlotHandler* itemSlotHandler, ItemRowCellView* view);
  ItemRowCellModel& Model() { return *itemRowCellModel_; }
  engine::Task<void> OnSwitchEquipState();

 protected:
  void OnStart() override;

 private:
  AvatarRepository* avatars_ = nullptr;
  AVPlayerService* av_ = nullptr;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
  engine::Ref<ItemSlotHandler> itemSlotHandler_;
  std::unique_ptr<ItemRowCellModel> itemRowCellModel_;
  engine::Ref<ItemRowCellView> itemRowCellView_;
};

// A row of the grid.
class ItemCell : public engine::Behaviour {
 public:
  struct Data {
    std::string address;
    bool isUsable = false;
    std::shared_ptr<engine::Sprite> icon;
  };

  ItemCell() = default;
  ItemCell(const ItemCell& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(ItemCell)

  // Found among the row's children at each call: a copied row's columns are complete
  // only once the whole copy is.
  std::vector<ItemRowCellPresenter*> RowCells() const;
  void SetData(const std::vector<Data>& data, int startingIndex);
  int CellIndex = 0;

  // A row template of `columns` columns.
  static engine::SceneObject* CreateTemplate(engine::SceneObject* parent, int columns);
};

class ItemCellController : public engine::Behaviour,
                           public engine::Injectable,
                           public engine::RecyclingListDataSource {
 public:
  using Data = ItemCell::Data;
  static constexpr float scrollOffset = 0.05f;
  static constexpr float RowHeight = 130.f;
  static constexpr const char* RowTemplateName = "ItemRow";

  struct Parts {
    engine::RecyclingListView* scroller = nullptr;
    engine::CanvasGroup* canvasGroup = nullptr;
    int numberOfCellsPerRow = 5;
  };
  explicit ItemCellController(Parts parts);

  HV_INJECT(AppService<AvatarRepository>, AppService<AvatarThumbnailService>, AppService<AVPlayerService>,
            LocalPlayerCustomize, ItemSlotHandler)
  void Construct(AvatarRepository* avatars, AvatarThumbnailService* thumbnails, AVPlayerService* av,
                 LocalPlayerCustomize* localPlayerCustomize, ItemSlotHandler* itemSlotHandler);

  /* TABLE VIEW */
  int ItemCount() override;  // rows
  float ItemSize(int) override { return RowHeight; }
  engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int dataIndex) override;

  engine::Task<std::optional<Data>> BuildDataAsync(std::string address, bool isUsable, bool isDefaultIcon);
  engine::Task<void> UpdateScroller(std::vector<std::string> itemList, std::vector<std::string> unusableItemList);
  engine::Task<void> UpdateItemList(std::vector<std::string> itemList, std::vector<std::string> unusableItemList);
  void ScrollEquipCell();
  engine::Task<void> OnCellViewVisibilityChanged(engine::Ref<ItemCell> cellView);

  const std::vector<Data>& GetData() const { return data_; }
  int NumberOfCellsPerRow() const { return numberOfCellsPerRow_; }
  bool IsLoading() const { return isLoading_; }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Task<void> StartAsync();

  engine::Ref<engine::RecyclingListView> scroller_;
  engine::Ref<engine::SceneObject> rowTemplate_;
  int numberOfCellsPerRow_ = 5;
  engine::Ref<engine::CanvasGroup> canvasGroup_;
  std::vector<Data> data_;
  std::string latestLoadRequestGuid_;
  bool isLoading_ = false;
  std::map<std::string, bool> ongoingDownloads_;
  std::vector<std::shared_ptr<engine::CancellationTokenSource>> cancellationTokenSources_;
  AvatarRepository* avatars_ = nullptr;
  AvatarThumbnailService* thumbnails_ = nullptr;
  AVPlayerService* av_ = nullptr;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
  engine::Ref<ItemSlotHandler> itemSlotHandler_;
};

}  // namespace hv
