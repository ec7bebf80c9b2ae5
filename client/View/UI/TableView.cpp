/*
 * Shows a data source's cells inside a scroll view, with cells active just for the range in view.
 * Sizes along the scroll axis are turned into offsets from the content's start edge;
 * UpdateContents maps the viewport to a range of indices, drops cells outside it and adds those
 * that are new. It runs on each scroll event, on SetOffset and on ReloadData. Offsets grow away
 * from the start edge in all four directions, and the conversion to anchored positions flips the
 * sign where needed. Positions depend on the anchors and pivot applied in Setup, so SetDataSource
 * calls it before the first reload.
 */
#include "View/UI/TableView.h"

#include "engine/Async/Task.h"
#include "engine/Async/Waits.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hv {

namespace {

engine::RectTransform& Rt(engine::SceneObject& object) { return *engine::RectTransform::Of(&object); }

// Runs onCompleted once the frame's late updates are over, unless the view goes first.
engine::Task<void> CompleteAfterLateUpdate(std::function<void()> onCompleted, engine::CancellationToken ct) {
  try {
    auto yielded = engine::Yield(engine::Phase::AfterLateUpdate, ct);
    co_await yielded;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  }
  onCompleted();
}

}  // namespace

/* SINGLE TOUCH SCROLL RECT */

void SingleTouchScrollRect::OnCreate() {
  onValueChanged.AddListener([this](engine::Vector2) { onScrolledSubject_.OnNext(this); });
}

// The first pointer to start a drag is followed until its own OnEndDrag; events from further
// fingers are dropped, so a second touch cannot make the content jump between two positions.
void SingleTouchScrollRect::OnBeginDrag(engine::PointerEventData& e) {
  if (trackingPointerId_ == InvalidPointerId) trackingPointerId_ = e.pointerId;
  if (e.pointerId == trackingPointerId_) engine::ScrollView::OnBeginDrag(e);
}

void SingleTouchScrollRect::OnDrag(engine::PointerEventData& e) {
  if (e.pointerId == trackingPointerId_) engine::ScrollView::OnDrag(e);
}

void SingleTouchScrollRect::OnEndDrag(engine::PointerEventData& e) {
  if (e.pointerId != trackingPointerId_) return;
  engine::ScrollView::OnEndDrag(e);
  trackingPointerId_ = InvalidPointerId;
}

/* TABLE VIEW */

TableView::TableView(const TableView& other)
    : engine::Behaviour(other),
      direction_(other.direction_),
      contentPadding_(other.contentPadding_),
      spacing_(other.spacing_),
      useCache_(other.useCache_),
      cellTemplate_(other.cellTemplate_),
      scrollRect_(other.scrollRect_),
      vertical_(other.vertical_),
      forward_(other.forward_) {}

void TableView::SetDirection(Direction direction) {
  direction_ = direction;
  OnCreate();
}

void TableView::OnCreate() {
  vertical_ = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
  // Forward directions start at the left or bottom edge, where cells sit at positive positions and
  // the content moves to negative ones as it scrolls. The other two are mirrored, so both signs
  // flip.
  forward_ = direction_ == Direction::BottomToTop || direction_ == Direction::LeftToRight;
}

void TableView::OnStart() { Setup(); }

engine::Vector2 TableView::DirectionToAnchor(Direction direction) {
  switch (direction) {
    case Direction::RightToLeft: return {1.f, 0.5f};
    case Direction::BottomToTop: return {0.5f, 0.f};
    case Direction::TopToBottom: return {0.5f, 1.f};
    case Direction::LeftToRight:
    default: return {0.f, 0.5f};
  }
}

engine::RectTransform* TableView::Content() const {
  auto* scroll = scrollRect_.Get();
  return scroll ? scroll->content() : nullptr;
}

void TableView::Setup() {
  // Reached from OnStart and from SetDataSource, in either order. A second run would subscribe
  // again and lay out twice for each scroll event.
  if (hasSetup_) return;
  hasSetup_ = true;
  auto* scroll = scrollRect_.Get();
  if (!scroll) return;
  if (auto* content = scroll->content()) {
    const engine::Vector2 anchor = DirectionToAnchor(direction_);
    content->SetAnchors(anchor, anchor);
    content->SetPivot(DirectionToPivot(direction_));
  }
  scroll->SetHorizontal(!vertical_);
  scroll->SetVertical(vertical_);
  scroll->OnScrolledAsObservable().Subscribe([this](SingleTouchScrollRect* const&) { OnContentScrolled(); }).AddTo(this);
}

void TableView::SetDataSource(ITableViewDataSource* dataSource) {
  dataSource_ = dataSource;
  Setup();
  ReloadData();
}

void TableView::ReloadData() {
  ClearCells();
  UpdateContentSize();
  UpdateContents();
}

void TableView::ClearCells() {
  for (auto& cell : cells_) {
    if (auto* c = cell.Get()) DestroyCell(c);
  }
  cells_.clear();
}

std::vector<TableViewCell*> TableView::GetCells() const {
  std::vector<TableViewCell*> out;
  for (auto& cell : cells_) {
    if (auto* c = cell.Get()) out.push_back(c);
  }
  return out;
}

TableViewCell* TableView::GetCellAtIndex(int index) const {
  for (auto& cell : cells_) {
    if (auto* c = cell.Get(); c && c->Index() == index) return c;
  }
  return nullptr;
}

// Zero without a data source, which also guards MainSize: its callers stay below this count and so
// never dereference a null source.
int TableView::CellCount() { return dataSource_ ? std::max(0, dataSource_->GetNumberOfCells(*this)) : 0; }

float TableView::MainSize(int index) { return dataSource_->GetCellSize(*this, index)[MainAxis()]; }

float TableView::StartPadding() const {
  switch (direction_) {
    case Direction::RightToLeft: return static_cast<float>(contentPadding_.right);
    case Direction::BottomToTop: return static_cast<float>(contentPadding_.bottom);
    case Direction::TopToBottom: return static_cast<float>(contentPadding_.top);
    case Direction::LeftToRight:
    default: return static_cast<float>(contentPadding_.left);
  }
}

void TableView::UpdateContentSize() {
  auto* content = Content();
  if (!content) return;
  const int n = CellCount();
  float length = 0.f;
  for (int i = 0; i < n; ++i) length += MainSize(i);
  // Gaps lie between cells, so n cells have n - 1. Three cells of 100 with spacing 10 and padding
  // 5 at both ends give 300 + 20 + 10 = 330.
  length += Spacing() * static_cast<float>(std::max(0, n - 1));
  length += vertical_ ? static_cast<float>(contentPadding_.top + contentPadding_.bottom)
                      : static_cast<float>(contentPadding_.left + contentPadding_.right);
  content->SetSizeWithCurrentAnchors(vertical_ ? engine::RectTransform::Axis::Vertical
                                               : engine::RectTransform::Axis::Horizontal,
                                     length);
}

// Accepts 0 to n; other values are clamped. With three cells of 100, spacing 10 and start padding
// 5, index 2 gives 5 + 200 + 20 = 225. Index 3 gives 325, the end of the last cell, since no gap
// follows it.
engine::Vector2 TableView::GetOffsetAtIndex(int index) {
  const int n = CellCount();
  const int k = std::clamp(index, 0, n);
  float main = StartPadding();
  for (int i = 0; i < k; ++i) main += MainSize(i);
  const int gaps = n >= 1 ? std::min(k, std::max(0, n - 1)) : 0;
  main += Spacing() * static_cast<float>(gaps);
  engine::Vector2 out;
  out[MainAxis()] = main;
  return out;
}

// Walks the cells, taking each size and gap off m. With cells of 100, spacing 10 and start padding
// 5, offset 108 leaves 103, then 3, then -7 after the gap, and -7 is below the size of cell 1: a
// gap counts as part of the cell after it. The start padding and positions past the last cell
// yield InvalidIndex.
int TableView::GetIndexAtOffset(engine::Vector2 offset) {
  float m = offset[MainAxis()] - StartPadding();
  if (m < 0.f) return TableViewCell::InvalidIndex;
  const int n = CellCount();
  for (int i = 0; i < n; ++i) {
    const float size = MainSize(i);
    if (m < size) return i;
    m -= size;
    if (i < n - 1) m -= Spacing();
  }
  return TableViewCell::InvalidIndex;
}

engine::Vector2 TableView::GetOffset() const {
  auto* content = Content();
  if (!content) return {};
  const engine::Vector2 p = content->anchoredPosition();
  return {std::fabs(p.x), std::fabs(p.y)};
}

// In forward directions offset 225 becomes position -225, in the others it stays 225. The cross
// axis is set to zero.
engine::Vector2 TableView::OffsetToAnchoredPosition(engine::Vector2 offset) const {
  if (forward_) offset = offset * -1.f;
  engine::Vector2 out;
  out[MainAxis()] = offset[MainAxis()];
  return out;
}

void TableView::SetOffset(engine::Vector2 offset) {
  auto* scroll = scrollRect_.Get();
  auto* content = Content();
  if (!scroll || !content) return;
  // Leftover velocity would carry the content away from the position set next.
  scroll->StopMovement();
  content->SetAnchoredPosition(OffsetToAnchoredPosition(offset));
  UpdateContents();
}

void TableView::UpdateContents() {
  auto* content = Content();
  // Without a data source there is nothing to lay out.
  if (!content || !dataSource_) return;
  const engine::Vector2 p = content->anchoredPosition();
  const engine::Vector2 o = forward_ ? p * -1.f : p;
  const engine::Vector2 v = Rt(object()).size();
  const int n = CellCount();
  int first = GetIndexAtOffset(o);
  int last = GetIndexAtOffset(o + v);
  // A viewport starting in the padding begins at cell 0, and one reaching past the last cell ends
  // at n - 1. With no cells the range is 0 to -1: the existing cells are dropped and the creating
  // loop does not run.
  if (first == TableViewCell::InvalidIndex) first = 0;
  if (last == TableViewCell::InvalidIndex) last = n - 1;

  std::vector<engine::Ref<TableViewCell>> kept;
  for (auto& cell : cells_) {
    auto* c = cell.Get();
    if (!c) continue;
    if (c->Index() < first || c->Index() > last) {
      DestroyCell(c);
    } else {
      kept.push_back(cell);
    }
  }
  cells_ = std::move(kept);

  for (int index = first; index <= last; ++index) {
    if (GetCellAtIndex(index)) continue;
    TableViewCell* cell = CreateCellForIndex(index);
    if (!cell) continue;
    const engine::Vector2 at = GetOffsetAtIndex(index);
    const engine::Vector2 pos = forward_ ? at : at * -1.f;
    Rt(cell->object()).SetAnchoredPosition3D({pos.x, pos.y, 0.f});
    cells_.emplace_back(cell);
  }
}

TableViewCell* TableView::GetOrCreateCell(int index) {
  if (useCache_) {
    auto it = cachedCells_.find(index);
    if (it != cachedCells_.end()) {
      if (auto* cached = it->second.Get()) return cached;
    }
  }
  auto* templ = cellTemplate_.Get();
  if (!templ) return nullptr;
  auto* cell = engine::Instantiate(templ, Content() ? &Content()->object() : nullptr);
  if (!cell) return nullptr;
  // Set before ImplementCellContent, so the data source can tell from the cell which index to
  // fill.
  cell->SetIndex(index);
  if (useCache_) cachedCells_[index] = cell;
  dataSource_->ImplementCellContent(*this, *cell);
  return cell;
}

TableViewCell* TableView::CreateCellForIndex(int index) {
  TableViewCell* cell = GetOrCreateCell(index);
  if (!cell) return nullptr;
  auto& rt = Rt(cell->object());
  const engine::Vector2 anchor = DirectionToAnchor(direction_);
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(DirectionToPivot(direction_));
  if (auto* content = Content(); content && cell->object().parent() != &content->object()) {
    rt.SetParent(content, false);
  }
  // With both anchors on one point, the size delta is the cell's full size.
  rt.SetSizeDelta(dataSource_->GetCellSize(*this, index));
  // A cached cell was hidden by DestroyCell and needs to be shown again.
  cell->object().SetActive(true);
  return cell;
}

void TableView::DestroyCell(TableViewCell* cell) {
  if (useCache_) {
    cell->object().SetActive(false);
  } else {
    engine::Destroy(&cell->object());
  }
}

void TableView::OnContentScrolled() {
  // Cells are laid out first, so subscribers that call GetCells see the new range.
  UpdateContents();
  onScrolledSubject_.OnNext(this);
}

void TableView::ScrollTo(int index, float duration, std::function<void()> onCompleted) {
  ScrollTo(GetOffsetAtIndex(index), duration, std::move(onCompleted));
}

void TableView::ScrollTo(engine::Vector2 offset, float duration, std::function<void()> onCompleted) {
  auto* scroll = scrollRect_.Get();
  auto* content = Content();
  if (!scroll || !content) return;
  scroll->StopMovement();
  if (scrollTween_ && scrollTween_->IsActive()) {
    // The running scroll already switched the mode: keep the one it found.
    scrollTween_->Kill();
  } else {
    movementToRestore_ = scroll->movementType();
  }
  scroll->SetMovementType(engine::ScrollView::MovementType::Unrestricted);
  scrollTween_ = engine::TweenProperty(*content, &engine::RectTransform::anchoredPosition,
                                       &engine::RectTransform::SetAnchoredPosition,
                                       OffsetToAnchoredPosition(offset), duration);
  scrollTween_->SetLink(&object());
  engine::Ref<TableView> self(this);
  // Runs when the scroll reaches its end. The view may be gone by then, so self is checked first.
  // The movement mode is put back before onCompleted is scheduled, and DestroyToken drops the
  // callback if the view goes while it waits.
  scrollTween_->OnComplete([self, onCompleted = std::move(onCompleted)]() mutable {
    TableView* view = self.Get();
    if (!view) return;
    if (auto* s = view->scrollRect_.Get()) s->SetMovementType(view->movementToRestore_);
    if (onCompleted) CompleteAfterLateUpdate(std::move(onCompleted), view->DestroyToken()).Forget();
  });
}

void TableView::SetScrollEnabled(bool enabled) {
  auto* scroll = scrollRect_.Get();
  if (!scroll) return;
  // Disabling stops momentum too, so the content rests where it is. SetOffset and ScrollTo do not
  // look at the enabled state.
  if (!enabled) scroll->StopMovement();
  scroll->SetEnabled(enabled);
}

}  // namespace hv
