/*
 * Turns a click on the settings button into tap feedback, then an event for OnOpenSettings
 * subscribers.
 */
#include "Core/Services/Widgets/SettingsView.h"

#include "View/UI/TapFeedback.h"

namespace hv {

void SettingsView::OnStart() {
  auto* button = settingsButton_.Get();
  if (!button) return;
  button->onClick
      .AddListener([this] {
        TapFeedback::Play();
        onOpenSettings_.OnNext(engine::Unit{});
      })
      .AddTo(this);
}

}  // namespace hv
