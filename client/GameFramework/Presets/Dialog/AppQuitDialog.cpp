/*
 * Handles the quit decision and passes download progress to a bar, which draws it at its next
 * update.
 */
#include "GameFramework/Presets/Dialog/AppQuitDialog.h"

#include "engine/App/Application.h"

#include <algorithm>

namespace hv {

void AppQuitDialog::OnDecided(bool ok) {
  if (ok) {
    engine::Application::Instance().Quit();
    return;
  }
  OkCancelDialog::OnDecided(false);
}

void ProgressBar::OnUpdate() {
  auto* bar = bar_.Get();
  if (!bar) return;
  auto scale = bar->object().transform().localScale();
  // Only x changes; y and z keep the scale just read, so a Ratio of 0.5 halves the width alone.
  scale.x = Ratio;
  bar->object().transform().SetLocalScale(scale);
}

void DownloadProgressDialog::OnStart() {
  Dialog::OnStart();
  IsOutsideTouchCloseEnabled = false;
}

void DownloadProgressDialog::SetProgress(float progress) {
  if (auto* bar = progressBar_.Get()) bar->Ratio = std::clamp(progress, 0.f, 1.f);
}

}  // namespace hv
