#pragma once
// The avatar shop's list styles, each the data source of a recycling list of ShopCells:
// ShopListStyleListController (one column of rows), ShopIconStyleListController (rows
// of icons; also the grid style) and ShopCellStyleListController (large cards with
// their own purchase and info buttons). The cells are built in code from their style
// (ShopCellTemplates), so a list's copies carry their own parts.
//
//   auto* list = view->AddComponent<hv::ShopIconStyleListController>();
//   list->SetScroller(scroller, hv::shop_cells::MakeIconRowTemplate(templates, 4));
//   list->CreateList(group.items);          // back at the top
//   list->SetSelected(item.id);
//
// Main thread only.

#include "Core/Shops/Shop/List/ShopCell.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RecyclingListView.h"

#include <set>
#include <string>
#include <vector>

namespace hv {

class ShopListControllerBase : public engine::Behaviour, public engine::RecyclingListDataSource {
 public:
  static constexpr const char* CellTemplateName = "ShopCell";

  void SetScroller(engine::RecyclingListView* scroller, engine::SceneObject* cellTemplate);
  // The cells from now on are copies of `cellTemplate` (a row of another width, another
  // count of icons), the shown ones rebuilt at once; the copies of the one before stay
  // pooled for its return.
  void UseCellTemplate(engine::SceneObject* cellTemplate);
  // The template the scroller was given with.
  engine::SceneObject* CellTemplate() const { return firstTemplate_.Get(); }
  engine::RecyclingListView* Scroller() const { return scroller_.Get(); }
  const std::vector<ShopCellDataPtr>& CellDataList() const { return cellDataList_; }

  // Handed to every cell the list makes from now on.
  void SetCellSource(std::shared_ptr<IShopCellSource> source) { cellSource_ = std::move(source); }
  // Shows the items in order, none selected, from the top.
  void CreateList(const std::vector<ShopItemData>& items);

  engine::RectTransform* CellForIndex(engine::RecyclingListView& list, int index) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;
  // A cell view the list has just made: wire its streams for the controller's life.
  virtual void OnCellCreated(engine::SceneObject& cell) = 0;
  virtual void OnCellTemplate(engine::SceneObject&) {}
  virtual void Bind(engine::SceneObject& cell, int index) = 0;

  std::vector<ShopCellDataPtr> cellDataList_;
  std::shared_ptr<IShopCellSource> cellSource_;

 private:
  engine::Ref<engine::RecyclingListView> scroller_;
  std::set<std::int64_t> wired_;
  engine::Ref<engine::SceneObject> firstTemplate_;
  std::string templateName_ = CellTemplateName;
};

class ShopListStyleListController : public ShopListControllerBase {
 public:
  engine::Observable<ShopCellDataPtr> OnCellSelected() const { return selected_.AsObservable(); }
  void SetSelected(const std::string& id);

  int ItemCount() override { return static_cast<int>(cellDataList_.size()); }
  float ItemSize(int) override { return 100.f; }

 protected:
  void OnCellCreated(engine::SceneObject& cell) override;
  void Bind(engine::SceneObject& cell, int index) override;

 private:
  engine::Subject<ShopCellDataPtr> selected_;
};

class ShopCellStyleListController : public ShopListControllerBase {
 public:
  engine::Observable<ShopCellDataPtr> OnPurchaseButtonClicked() const { return purchase_.AsObservable(); }
  engine::Observable<ShopCellDataPtr> OnInfoButtonClicked() const { return info_.AsObservable(); }

  int ItemCount() override { return static_cast<int>(cellDataList_.size()); }
  float ItemSize(int) override { return 400.f; }

 protected:
  void OnCellCreated(engine::SceneObject& cell) override;
  void Bind(engine::SceneObject& cell, int index) override;

 private:
  engine::Subject<ShopCellDataPtr> purchase_;
  engine::Subject<ShopCellDataPtr> info_;
};

class ShopIconStyleListController : public ShopListControllerBase {
 public:
  float cellSize = 130.f;
  int RowCount() const { return rowCount_; }
  void SetRowCount(int count) { rowCount_ = count < 1 ? 1 : count; }

  engine::Observable<ShopCellDataPtr> OnCellSelected() const { return selected_.AsObservable(); }
  engine::Observable<ShopCellDataPtr> OnInfoButtonClicked() const { return info_.AsObservable(); }
  void SetSelected(const std::string& id);

  // Rows: the items rounded up to whole rows.
  int ItemCount() override {
    return static_cast<int>((cellDataList_.size() + static_cast<std::size_t>(rowCount_) - 1) /
                            static_cast<std::size_t>(rowCount_));
  }
  float ItemSize(int) override { return cellSize; }

 protected:
  void OnCellCreated(engine::SceneObject& cell) override;
  void OnCellTemplate(engine::SceneObject& row) override;
  void Bind(engine::SceneObject& cell, int index) override;

 private:
  int rowCount_ = 4;
  engine::Subject<ShopCellDataPtr> selected_;
  engine::Subject<ShopCellDataPtr> info_;
};

// The cell templates of the styles, built inactive under `parent` (the list copies them).
namespace shop_cells {
engine::SceneObject* MakeRowTemplate(engine::SceneObject* parent, float width);
engine::SceneObject* MakeCardTemplate(engine::SceneObject* parent, float width);
engine::SceneObject* MakeIconRowTemplate(engine::SceneObject* parent, int cellsPerRow, float cellSize);
// The parts of one cell of a style under `cell` (its ShopCell finds them by name).
void BuildRowParts(engine::SceneObject& cell, float width);
void BuildCardParts(engine::SceneObject& cell, float width);
void BuildIconParts(engine::SceneObject& cell, float size);
}  // namespace shop_cells

}  // namespace hv
