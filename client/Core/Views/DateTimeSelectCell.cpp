/*
 * A list cell that shows a text and emits its stored integer when clicked; its parts are looked up
 * once, in OnCreate.
 */
#include "Core/Views/DateTimeSelectCell.h"

namespace hv {

void DateTimeSelectCell::OnCreate() {
  engine::Behaviour::OnCreate();
  dateTimeText_ = gameObject().GetComponentInChildren<engine::Label>(true);
  selectButton_ = gameObject().GetComponent<engine::Button>();
  cellImage_ = gameObject().GetComponent<engine::Image>();
  if (!selectButton_) return;
  // The Ref makes a click do nothing once the cell is gone. dateTime_ is read at the click, so a
  // refilled cell emits its newest value.
  selectButton_->onClick.AddListener([self = engine::Ref<DateTimeSelectCell>(this)] {
    if (self) self->onSelectButtonClicked_.OnNext(self->dateTime_);
  });
}

void DateTimeSelectCell::SetDateTime(int dateTime, const std::string& dateTimeText) {
  dateTime_ = dateTime;
  if (dateTimeText_) dateTimeText_->SetText(dateTimeText);
}

void DateTimeSelectCell::SetSelected(bool isSelected) {
  if (cellImage_) cellImage_->SetColor(isSelected ? selectedColor_ : normalColor_);
}

}  // namespace hv
