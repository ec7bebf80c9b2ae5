#pragma once
// AppQuitDialog: asks whether to quit the app. OK quits (at every press: the decision is
// not latched); cancel closes the dialog.
// DownloadProgressDialog: a progress bar that an outside touch does not close.
// ProgressBar: scales its bar horizontally to Ratio every frame.

#include "View/UI/Dialog.h"
#include "View/UI/OkCancelDialog.h"

#include "engine/UI/Image.h"

namespace hv {

class AppQuitDialog : public OkCancelDialog {
 protected:
  void OnDecided(bool ok) override;
};

class ProgressBar : public engine::Behaviour {
 public:
  ProgressBar() = default;
  ProgressBar(const ProgressBar& other) : engine::Behaviour(other), Ratio(other.Ratio) {}
  HV_CLONEABLE(ProgressBar)
  void SetBar(engine::Image* bar) { bar_ = bar; }
  engine::Image* bar() const { return bar_.Get(); }
  float Ratio = 0;

 protected:
  void OnUpdate() override;

 private:
  engine::Ref<engine::Image> bar_;
};

class DownloadProgressDialog : public Dialog {
 public:
  void SetProgressBar(ProgressBar* bar) { progressBar_ = bar; }
  // Clamped to 0..1.
  void SetProgress(float progress);

 protected:
  void OnStart() override;

 private:
  engine::Ref<ProgressBar> progressBar_;
};

}  // namespace hv
