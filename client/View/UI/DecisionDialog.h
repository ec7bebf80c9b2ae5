#pragma once
// DecisionDialog: the base of every yes/no dialog; publishes one decision, then
// completes. Its close button closes it without a decision.

#include "View/UI/Dialog.h"

#include "engine/Reactive/Subject.h"
#include "engine/UI/Button.h"

namespace hv {

class DecisionDialog : public Dialog {
 public:
  engine::Observable<bool> OnDecidedAsObservable() const { return onDecided_.AsObservable(); }

  engine::Button* closeButton() const { return closeButton_.Get(); }
  void SetCloseButton(engine::Button* button) { closeButton_ = button; }
  bool Decided() const { return decided_; }

 protected:
  void OnStart() override;
  virtual void OnCloseButtonClicked(engine::Unit unit);
  virtual void OnDecided(bool ok);

  // Adds a click listener that acts only while no decision has been made.
  void OnClickWhileUndecided(engine::Button* button, void (DecisionDialog::*handler)(engine::Unit));

 private:
  engine::Ref<engine::Button> closeButton_;
  engine::Subject<bool> onDecided_;
  bool decided_ = false;
};

}  // namespace hv
