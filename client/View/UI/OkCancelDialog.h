#pragma once
// OkCancelDialog: a message dialog with a cancel button. OK decides yes and leaves the
// dialog open for its owner to close; cancel decides no and closes.

#include "View/UI/MessageDialog.h"

namespace hv {

class OkCancelDialog : public MessageDialog {
 public:
  engine::Button* cancelButton() const { return cancelButton_.Get(); }
  void SetCancelButton(engine::Button* button) { cancelButton_ = button; }

 protected:
  void OnStart() override;
  void OnOkButtonClicked(engine::Unit unit) override;
  virtual void OnCancelButtonClicked(engine::Unit unit);

 private:
  engine::Ref<engine::Button> cancelButton_;
};

}  // namespace hv
