/*
 * Plays the tap feedback and announces each press of the settings button; the listener captures
 * this view, so OnDestroy removes it.
 */
#include "Core/Views/SettingsView.h"

#include "Core/Views/TapFeedback.h"

namespace hv {

void SettingsView::OnStart() {
  auto* button = settingsButton_.Get();
  if (!button) return;
  listener_ = button->onClick.AddListener([this] {
    TapFeedback::Play();
    onOpenSettings_.OnNext(engine::Unit{});
  });
}

void SettingsView::OnDestroy() {
  if (auto* button = settingsButton_.Get(); button && listener_) button->onClick.RemoveListener(listener_);
}

}  // namespace hv
