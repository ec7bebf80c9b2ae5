#pragma once
// TableView: the list view of the app's pickers and settings lists. It lays out one
// row or column of cells of varying size inside a one-finger scroll view, makes only
// the cells at least partly in view, and retires those that leave (destroyed, or
// kept hidden per index with the cache); a cell never shows another index than the
// one it was made for.

#include "View/UI/ITableViewDataSource.h"
#include "View/UI/TableViewCell.h"

#include "engine/Math/Vector2.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollView.h"

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace hv {

// The engine's scroll view, dragged by one finger at a time, that reports every
// change of its scroll position.
class SingleTouchScrollRect : public engine::ScrollView {
 public:
  static constexpr int InvalidPointerId = INT_MIN;

  SingleTouchScrollRect() = default;
  SingleTouchScrollRect(const SingleTouchScrollRect& other) : engine::ScrollView(other) {}
  HV_CLONEABLE(SingleTouchScrollRect)

  engine::Observable<SingleTouchScrollRect*> OnScrolledAsObservable() const { return onScrolledSubject_.AsObservable(); }
  int trackingPointerId() const { return trackingPointerId_; }

  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 protected:
  void OnCreate() override;

 private:
  int trackingPointerId_ = InvalidPointerId;
  engine::Subject<SingleTouchScrollRect*> onScrolledSubject_;
};

// Padding inside the content, in whole units.
struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

class TableView : public engine::Behaviour {
 public:
  enum class Direction : int { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

  TableView() = default;
  TableView(const TableView& other);
  HV_CLONEABLE(TableView)

  /* AUTHORED (set while building the view, before the first frame) */
  Direction direction() const { return direction_; }
  void SetDirection(Direction direction);
  const RectOffset& contentPadding() const { return contentPadding_; }
  void SetContentPadding(RectOffset padding) { contentPadding_ = padding; }
  float spacing() const { return spacing_; }
  void SetSpacing(float spacing) { spacing_ = spacing; }
  bool useCache() const { return useCache_; }
  void SetUseCache(bool on) { useCache_ = on; }
  void SetCellTemplate(TableViewCell* cell) { cellTemplate_ = cell; }
  void SetScrollRect(SingleTouchScrollRect* scrollRect) { scrollRect_ = scrollRect; }
  TableViewCell* CellTemplate() const { return cellTemplate_.Get(); }
  SingleTouchScrollRect* ScrollRect() const { return scrollRect_.Get(); }

  /* DATA */
  // The one entry point for owners: stores the source (which must outlive this
  // view), sets up and reloads.
  void SetDataSource(ITableViewDataSource* dataSource);
  // Rebuilds the cells in use from scratch.
  void ReloadData();
  void ClearCells();
  // The cells in use, in the order they were put in use.
  std::vector<TableViewCell*> GetCells() const;
  TableViewCell* GetCellAtIndex(int index) const;

  /* OFFSETS (distances from the list's start, in content units) */
  int GetIndexAtOffset(engine::Vector2 offset);
  engine::Vector2 GetOffsetAtIndex(int index);
  engine::Vector2 GetOffset() const;
  void SetOffset(engine::Vector2 offset);
  void SetOffsetByIndex(int index) { SetOffset(GetOffsetAtIndex(index)); }

  /* SCROLLING */
  // Animated move; onCompleted (may be empty) runs after the frame's late updates,
  // unless this view is destroyed first. A new call cuts a running one short (its
  // onCompleted is dropped) and keeps the movement mode found before the first.
  void ScrollTo(int index, float duration, std::function<void()> onCompleted);
  void ScrollTo(engine::Vector2 offset, float duration, std::function<void()> onCompleted);
  void SetScrollEnabled(bool enabled);
  engine::Observable<TableView*> OnScrolledAsObservable() const { return onScrolledSubject_.AsObservable(); }

  static engine::Vector2 DirectionToAnchor(Direction direction);
  static engine::Vector2 DirectionToPivot(Direction direction) { return DirectionToAnchor(direction); }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void Setup();
  void UpdateContentSize();
  void UpdateContents();
  TableViewCell* CreateCellForIndex(int index);
  TableViewCell* GetOrCreateCell(int index);
  void DestroyCell(TableViewCell* cell);
  engine::Vector2 OffsetToAnchoredPosition(engine::Vector2 offset) const;
  void OnContentScrolled();
  int CellCount();
  float MainSize(int index);
  float Spacing() const { return spacing_ > 0.f ? spacing_ : 0.f; }
  float StartPadding() const;
  int MainAxis() const { return vertical_ ? 1 : 0; }
  engine::RectTransform* Content() const;

  Direction direction_ = Direction::TopToBottom;
  RectOffset contentPadding_;
  float spacing_ = 0.f;
  bool useCache_ = false;
  engine::Ref<TableViewCell> cellTemplate_;
  engine::Ref<SingleTouchScrollRect> scrollRect_;
  ITableViewDataSource* dataSource_ = nullptr;
  std::vector<engine::Ref<TableViewCell>> cells_;
  std::map<int, engine::Ref<TableViewCell>> cachedCells_;
  bool vertical_ = true;
  bool forward_ = false;
  bool hasSetup_ = false;
  engine::Subject<TableView*> onScrolledSubject_;
  std::shared_ptr<engine::Tween> scrollTween_;
  engine::ScrollView::MovementType movementToRestore_ = engine::ScrollView::MovementType::Elastic;
};

}  // namespace hv
