/*
 * Feeds a recycling list from a vector of attack entries and keeps a marker on the row of the
 * current type. The list asks the controller for a row, which is taken from the pool, subscribed
 * to once, then given its entry and marker. A tap travels from the button through the cell's
 * subject to the controller's, and that is all it does: the marker moves only when SetAttackType
 * is called.
 */
#include "Core/Games/Raid/AttackAndEmoteListController.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>

namespace hv {

/* AttackAndEmoteListCell */

void AttackAndEmoteListCell::SetParts(engine::Label* text, engine::Button* button, engine::SceneObject* selector) {
  text_ = engine::Ref<engine::Label>(text);
  button_ = engine::Ref<engine::Button>(button);
  selector_ = engine::Ref<engine::SceneObject>(selector);
  // Drops the earlier click subscription first, so calling this again cannot make one tap report
  // twice.
  click_.Dispose();
  if (button) {
    // The type is read at click time, so a reused row reports the entry it holds now.
    click_ = button->onClick.AddListener([this] { onClicked_.OnNext(attackData_.AttackType); });
  }
}

void AttackAndEmoteListCell::OnCreate() {
  // A copy made by the list finds its parts by name, as the template laid them out.
  if (!button_) FindParts();
}

void AttackAndEmoteListCell::FindParts() {
  engine::Label* text = nullptr;
  engine::SceneObject* selector = nullptr;
  if (engine::Transform* t = object().transform().Find("Text")) text = t->object().GetComponent<engine::Label>();
  if (engine::Transform* t = object().transform().Find("Selector")) selector = &t->object();
  SetParts(text, object().GetComponent<engine::Button>(), selector);
}

void AttackAndEmoteListCell::SetData(const AttackData& attackData) {
  if (!button_) FindParts();
  attackData_ = attackData;
  // An entry without a name clears the label; otherwise a reused row would keep the previous
  // entry's name.
  if (auto* label = text_.Get()) label->SetText(attackData.Name.value_or(std::string()));
}

bool AttackAndEmoteListCell::UpdateSelector(AttackType selectedType) {
  if (!button_) FindParts();
  const bool selected = attackData_.AttackType == selectedType;
  if (auto* marker = selector_.Get()) marker->SetActive(selected);
  return selected;
}

/* AttackAndEmoteListController */

void AttackAndEmoteListController::OnStart() {
  if (auto* list = scroller()) list->SetDataSource(this);
}

void AttackAndEmoteListController::OnDestroy() {
  disposables_.Dispose();
  // The list was given a pointer to this object, so it is cleared before the controller goes away.
  if (auto* list = scroller()) list->SetDataSource(nullptr);
  CellControllerBase::OnDestroy();
}

// Pooled rows come back here on every reuse. Without the search, a row bound three times would
// emit three selections per tap.
void AttackAndEmoteListController::Listen(AttackAndEmoteListCell* cell) {
  for (const auto& known : listened_) {
    if (known.Get() == cell) return;
  }
  listened_.emplace_back(cell);
  disposables_.Add(cell->OnClicked().Subscribe([this](AttackType type) { onCellSelected_.OnNext(type); }));
}

engine::RectTransform* AttackAndEmoteListController::GetCellView(engine::RecyclingListView& list, int dataIndex) {
  engine::RectTransform* rect = list.DequeueCell(CellTemplateName);
  auto* cell = rect ? rect->owner()->GetComponent<AttackAndEmoteListCell>() : nullptr;
  if (!cell || dataIndex < 0 || dataIndex >= static_cast<int>(attackDataList_.size())) return rect;
  Listen(cell);
  // The data goes in before the marker, because UpdateSelector compares against the type stored in
  // the cell.
  cell->SetData(attackDataList_[static_cast<size_t>(dataIndex)]);
  cell->UpdateSelector(currentAttackType_);
  return rect;
}

void AttackAndEmoteListController::UpdateScroller(std::vector<AttackData> attackDataList) {
  attackDataList_ = std::move(attackDataList);
  if (auto* list = scroller()) {
    list->SetDataSource(this);
    list->ReloadData();
  }
}

void AttackAndEmoteListController::SetVisible(bool isVisible) {
  if (auto* list = scroller()) list->object().SetActive(isVisible);
}

void AttackAndEmoteListController::SetAttackType(AttackType attackType) {
  // Stored even when there is no list yet, since GetCellView marks later rows from it.
  currentAttackType_ = attackType;
  engine::RecyclingListView* list = scroller();
  if (!list) return;
  // Pooled rows too, so that a row scrolled back in never shows an old mark.
  for (AttackAndEmoteListCell* cell : list->object().GetComponentsInChildren<AttackAndEmoteListCell>(true)) {
    if (cell != nullptr && cell->object().transform().parent() != &list->object().transform()) {
      cell->UpdateSelector(attackType);
    }
  }
  auto found = std::find_if(attackDataList_.begin(), attackDataList_.end(),
                            [attackType](const AttackData& d) { return d.AttackType == attackType; });
  // With duplicates the first match wins: for types A, B, B, choosing B jumps to index 1. No match
  // leaves the scroll position alone.
  if (found != attackDataList_.end()) list->JumpTo(static_cast<int>(found - attackDataList_.begin()));
}

}  // namespace hv
