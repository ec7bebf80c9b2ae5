#pragma once
// DateTimeSelectCell: one row of the date picker — its value, its text and its
// selection tint. Copies made by the table view find their parts on their own object:
// the button and the image on it, the label below it.

#include "engine/Math/Color.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class DateTimeSelectCell : public engine::Behaviour {
 public:
  DateTimeSelectCell() = default;
  // Parts are not copied: they belong to the original's object.
  DateTimeSelectCell(const DateTimeSelectCell& other)
      : engine::Behaviour(other), normalColor_(other.normalColor_), selectedColor_(other.selectedColor_),
        dateTime_(other.dateTime_) {}
  HV_CLONEABLE(DateTimeSelectCell)

  // The cell's value at the moment of each click.
  engine::Observable<int> OnSelectButtonClicked() const { return onSelectButtonClicked_.AsObservable(); }
  void SetDateTime(int dateTime, const std::string& dateTimeText);
  void SetSelected(bool isSelected);
  int DateTime() const { return dateTime_; }
  std::string DateTimeText() const { return dateTimeText_ ? dateTimeText_->text() : ""; }

  /* TEMPLATE SETTINGS */
  void SetColors(engine::Color normal, engine::Color selected) {
    normalColor_ = normal;
    selectedColor_ = selected;
  }
  engine::Image* CellImage() const { return cellImage_.Get(); }

 protected:
  void OnCreate() override;

 private:
  // The table view fills a copy before it wakes up.
  void FindParts();

  engine::Ref<engine::Label> dateTimeText_;
  engine::Ref<engine::Button> selectButton_;
  engine::Ref<engine::Image> cellImage_;
  engine::Color normalColor_ = engine::Color::White();
  engine::Color selectedColor_ = engine::Color::White();
  int dateTime_ = 0;
  bool partsFound_ = false;
  engine::Subject<int> onSelectButtonClicked_;
};

}  // namespace hv
