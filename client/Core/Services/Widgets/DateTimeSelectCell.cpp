/*
 * Binds a cell to its label, button and image and turns button clicks into a stream of values.
 * Creation, filling or tinting, whichever comes first, does the lookup; later calls reuse it.
 */
#include "Core/Services/Widgets/DateTimeSelectCell.h"

namespace hv {

void DateTimeSelectCell::FindParts() {
  if (partsFound_) return;
  partsFound_ = true;
  dateTimeText_ = object().GetComponentInChildren<engine::Label>(true);
  selectButton_ = object().GetComponent<engine::Button>();
  cellImage_ = object().GetComponent<engine::Image>();
}

void DateTimeSelectCell::OnCreate() {
  engine::Behaviour::OnCreate();
  FindParts();
  if (!selectButton_) return;
  selectButton_->onClick.AddListener([self = engine::Ref<DateTimeSelectCell>(this)] {
    // The value is read at click time, so a refilled cell sends its new value.
    if (self) self->onSelectButtonClicked_.OnNext(self->dateTime_);
  });
}

void DateTimeSelectCell::SetDateTime(int dateTime, const std::string& dateTimeText) {
  FindParts();
  dateTime_ = dateTime;
  if (dateTimeText_) dateTimeText_->SetText(dateTimeText);
}

void DateTimeSelectCell::SetSelected(bool isSelected) {
  FindParts();
  if (cellImage_) cellImage_->SetColor(isSelected ? selectedColor_ : normalColor_);
}

}  // namespace hv
