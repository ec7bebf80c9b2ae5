#pragma once
// DialogBase: the root component of every dialog template — the dialog's own canvas
// (its sorting layer and order), the touch-proof area around the body, its level, and
// closing on an outside touch or the back key.
//
// Templates are built in code: make the root object inactive, add the dialog and its
// parts, hand the parts over with the setters, then activate it, so that the dialog
// wakes up with its parts in place. Main thread only.

#include "View/UI/IAsyncDialog.h"
#include "View/UI/IDialog.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"

namespace hv {

class DialogBase : public engine::Behaviour, public IDialog, public IAsyncDialog {
 public:
  /* IDialog */
  DialogLevel GetDialogLevel() const override { return dialogLevel_; }
  void SetDialogLevel(DialogLevel level) override { dialogLevel_ = level; }
  int32_t GetSortingLayerID() const override;
  void SetSortingLayerID(int32_t id) override;
  int32_t GetSortingOrder() const override;
  void SetSortingOrder(int32_t order) override;
  bool AutoBackground() const override { return autoBackground_; }
  void Show() override = 0;
  void Close() override = 0;
  void OnAndroidBackKeyDown(engine::Unit unit) override;

  /* IAsyncDialog */
  engine::Task<bool> ShowAsync(DialogCompletionTiming timing, engine::CancellationToken ct) override = 0;
  engine::Task<bool> CloseAsync(DialogCompletionTiming timing, engine::CancellationToken ct) override = 0;

  /* TEMPLATE PARTS */
  engine::Canvas* canvas() const { return canvas_.Get(); }
  void SetCanvas(engine::Canvas* canvas) { canvas_ = canvas; }
  engine::Button* touchProof() const { return touchProof_.Get(); }
  void SetTouchProof(engine::Button* touchProof) { touchProof_ = touchProof; }
  void SetAutoBackground(bool on) { autoBackground_ = on; }

  /* STATE */
  bool IsOutsideTouchCloseEnabled = true;
  bool IsAndroidBackKeyEnabled = true;
  bool IsShowing() const { return isShowing_; }
  bool IsDestroyed() const { return isDestroyed_; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;
  virtual void OnOutSideTouched();

  bool isShowing_ = false;
  bool isDestroyed_ = false;

 private:
  engine::Ref<engine::Canvas> canvas_;
  engine::Ref<engine::Button> touchProof_;
  bool autoBackground_ = true;
  DialogLevel dialogLevel_ = DialogLevel::Normal;
};

}  // namespace hv
