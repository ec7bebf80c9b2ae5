/*
 * Shows a long list with cells for the items in view only, reusing them as it scrolls. Relayout
 * turns the source's item sizes into start offsets, kept in starts_ with the total length as an
 * extra last entry. UpdateVisible searches them for the items in view, recycles the other cells
 * into pools by template name and asks the source for missing ones, which it can take from
 * DequeueCell. Until Relayout has run, starts_ is empty and UpdateVisible does nothing.
 */
#include "engine/UI/RecyclingListView.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine {

ScrollView* RecyclingListView::scroll() const { return owner() ? GetComponent<ScrollView>() : nullptr; }

void RecyclingListView::RegisterTemplate(const std::string& name, SceneObject* templateObject) {
  if (!templateObject || !RectTransform::Of(templateObject)) {
    throw ArgumentException(fmt::format("List template \"{}\" must be a UI object.", name));
  }
  templateObject->SetActive(false);
  templates_[name] = templateObject;
}

RectTransform* RecyclingListView::DequeueCell(const std::string& name) {
  // Noted for UpdateVisible, which stores the name with the cell so that Recycle finds the right
  // pool.
  lastTemplate_ = name;
  auto& pool = pools_[name];
  while (!pool.empty()) {
    RectTransform* rt = pool.back().Get();
    pool.pop_back();
    // Pooled cells may have been destroyed meanwhile; those entries are dropped and the search
    // goes on.
    if (!rt) continue;
    rt->object().SetActive(true);
    return rt;
  }
  auto it = templates_.find(name);
  SceneObject* tmpl = it == templates_.end() ? nullptr : it->second.Get();
  if (!tmpl) throw NotFoundException(fmt::format("No list template named \"{}\".", name));
  ScrollView* sv = scroll();
  RectTransform* content = sv ? sv->content() : nullptr;
  if (!content) throw InvalidOperationException("A recycling list needs a ScrollView with content on its object.");
  SceneObject* copy = Instantiate(tmpl, &content->object());
  copy->SetActive(true);
  ++created_[name];
  return RectTransform::Of(copy);
}

std::map<int, RectTransform*> RecyclingListView::VisibleCells() const {
  std::map<int, RectTransform*> out;
  for (auto& c : visible_) {
    if (auto* rt = c.rect.Get()) out[c.index] = rt;
  }
  return out;
}

RectTransform* RecyclingListView::CellAt(int index) const {
  for (auto& c : visible_) {
    if (c.index == index) return c.rect.Get();
  }
  return nullptr;
}

int RecyclingListView::PooledCount(const std::string& name) const {
  auto it = pools_.find(name);
  return it == pools_.end() ? 0 : static_cast<int>(it->second.size());
}

int RecyclingListView::CreatedCount(const std::string& name) const {
  auto it = created_.find(name);
  return it == created_.end() ? 0 : it->second;
}

// The extra last entry passes the check too: with n items, index n gives the total length. Other
// indexes outside the list give 0.
float RecyclingListView::ItemOffset(int index) const {
  if (index < 0 || index >= static_cast<int>(starts_.size())) return 0.f;
  return starts_[static_cast<size_t>(index)];
}

float RecyclingListView::Offset() const {
  ScrollView* sv = scroll();
  RectTransform* c = sv ? sv->content() : nullptr;
  if (!c) return 0.f;
  // The content is anchored at the list's start: scrolling moves it up (or left).
  return axis() == 1 ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

void RecyclingListView::SetOffset(float offset) {
  ScrollView* sv = scroll();
  RectTransform* c = sv ? sv->content() : nullptr;
  if (!c) return;
  const float total = starts_.empty() ? 0.f : starts_.back();
  const float view = sv->ViewBounds().size()[axis()];
  // With a total of 1000 and a view of 300 the offset stops at 700; a list shorter than its view
  // stays at 0.
  offset = std::clamp(offset, 0.f, std::max(0.f, total - view));
  Vector2 p = c->anchoredPosition();
  if (axis() == 1) p.y = offset;
  else p.x = -offset;
  c->SetAnchoredPosition(p);
  sv->StopMovement();
}

void RecyclingListView::Relayout() {
  starts_.clear();
  const int n = source_ ? std::max(source_->ItemCount(), 0) : 0;
  float pos = padStart_;
  for (int i = 0; i < n; ++i) {
    starts_.push_back(pos);
    // Spacing goes between items only. Padding 10 at both ends, sizes 50 and 30 and spacing 5 give
    // starts 10 and 65 and a total of 105.
    pos += std::max(source_->ItemSize(i), 0.f) + (i + 1 < n ? spacing_ : 0.f);
  }
  starts_.push_back(pos + padEnd_);
  ScrollView* sv = scroll();
  RectTransform* c = sv ? sv->content() : nullptr;
  if (!c) return;
  const float total = starts_.back();
  if (axis() == 1) {
    c->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    c->SetPivot({0.5f, 1.f});
    c->SetSizeDelta({0.f, total});
  } else {
    c->SetAnchors({0.f, 0.f}, {0.f, 1.f});
    c->SetPivot({0.f, 0.5f});
    c->SetSizeDelta({total, 0.f});
  }
}

void RecyclingListView::Place(RectTransform& cell, int index) {
  const float start = starts_[static_cast<size_t>(index)];
  const float size = source_->ItemSize(index);
  if (axis() == 1) {
    cell.SetAnchors({0.f, 1.f}, {1.f, 1.f});
    cell.SetPivot({0.5f, 1.f});
    cell.SetSizeDelta({0.f, size});
    // y points up and the anchor is the top edge, so later items get more negative positions.
    cell.SetAnchoredPosition({0.f, -start});
  } else {
    cell.SetAnchors({0.f, 0.f}, {0.f, 1.f});
    cell.SetPivot({0.f, 0.5f});
    cell.SetSizeDelta({size, 0.f});
    cell.SetAnchoredPosition({start, 0.f});
  }
}

void RecyclingListView::Recycle(Cell& cell) {
  RectTransform* rt = cell.rect.Get();
  if (!rt) return;
  // Listeners run before the cell is deactivated and before it enters the pool.
  onCellHidden.Invoke(cell.index, rt);
  rt->object().SetActive(false);
  pools_[cell.templateName].emplace_back(rt);
}

void RecyclingListView::UpdateVisible(bool rebind) {
  ScrollView* sv = scroll();
  const int n = static_cast<int>(starts_.size()) - 1;
  if (!sv || !source_ || n < 0) return;
  const float offset = Offset();
  const float view = sv->ViewBounds().size()[axis()];
  lastOffset_ = offset;
  // Items overlapping [offset, offset + view].
  int first = 0, last = -1;
  if (n > 0) {
    // Both searches leave out the total at the end. With starts 0, 50 and 100, offset 60 and view
    // 50, the first start above 60 is 100, so first is 1; no start reaches 110, so last is 2.
    auto it = std::upper_bound(starts_.begin(), starts_.end() - 1, offset);
    first = std::max(0, static_cast<int>(it - starts_.begin()) - 1);
    auto jt = std::lower_bound(starts_.begin(), starts_.end() - 1, offset + view);
    last = std::min(n - 1, static_cast<int>(jt - starts_.begin()) - 1);
    if (last < first) last = first;
  }
  std::vector<Cell> keep;
  // Cells are recycled before new ones are requested, so the loop below can reuse them in the same
  // pass. A rebind recycles them all, which makes the source supply each visible item again.
  for (auto& c : visible_) {
    if (!rebind && c.index >= first && c.index <= last && c.rect.Get()) {
      keep.push_back(c);
    } else {
      Recycle(c);
    }
  }
  visible_ = std::move(keep);
  for (int i = first; i <= last; ++i) {
    if (CellAt(i)) continue;
    // Cleared so that a cell made without DequeueCell does not inherit the previous item's
    // template name.
    lastTemplate_.clear();
    RectTransform* cell = source_->CellForIndex(*this, i);
    if (!cell) continue;
    Place(*cell, i);
    visible_.push_back(Cell{i, cell, lastTemplate_});
    onCellVisible.Invoke(i, cell);
  }
  std::sort(visible_.begin(), visible_.end(), [](const Cell& a, const Cell& b) { return a.index < b.index; });
}

void RecyclingListView::ReloadData(float normalizedPosition) {
  const float keep = Offset();
  Relayout();
  if (normalizedPosition >= 0.f) {
    ScrollView* sv = scroll();
    const float total = starts_.back();
    const float view = sv ? sv->ViewBounds().size()[axis()] : 0.f;
    const float range = std::max(0.f, total - view);
    // 1 is the start for a vertical list (its top) and the end for a horizontal one.
    const float fromStart = axis() == 1 ? 1.f - std::clamp(normalizedPosition, 0.f, 1.f)
                                        : std::clamp(normalizedPosition, 0.f, 1.f);
    // With a range of 700, a position of 0.25 gives an offset of 525 in a vertical list and 175 in
    // a horizontal one.
    SetOffset(fromStart * range);
  } else {
    SetOffset(keep);
  }
  UpdateVisible(/*rebind=*/true);
}

void RecyclingListView::JumpTo(int index) {
  // Fewer than two entries means there is no item to jump to: one entry is just the total of an
  // empty list.
  if (starts_.size() < 2) return;
  index = std::clamp(index, 0, static_cast<int>(starts_.size()) - 2);
  SetOffset(starts_[static_cast<size_t>(index)]);
  UpdateVisible(false);
}

void RecyclingListView::OnLateUpdate() {
  if (Offset() != lastOffset_) UpdateVisible(false);
}

}  // namespace engine
