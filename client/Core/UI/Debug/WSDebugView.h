#pragma once
// WSDebugView: the room-channel debug panel's labels and images: the reconnect count,
// the ping text and the alive and dead session images, exactly one of them shown.
// Set per scene; WSDebug tells it what to show.
//
//   view->SetLabels(reconnectLabel, pingLabel);
//   view->SetSessionImages(aliveImage, deadImage);
//   view->SetSessionState(true);     // the alive image on, the dead one off
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class WSDebugView : public engine::Behaviour {
 public:
  void SetLabels(engine::Label* reconnectCounterText, engine::Label* pingText) {
    reconnectCounterText_ = engine::Ref<engine::Label>(reconnectCounterText);
    pingText_ = engine::Ref<engine::Label>(pingText);
  }
  void SetSessionImages(engine::Image* aliveSessionStateImage, engine::Image* deadSessionStateImage) {
    aliveSessionStateImage_ = engine::Ref<engine::Image>(aliveSessionStateImage);
    deadSessionStateImage_ = engine::Ref<engine::Image>(deadSessionStateImage);
  }

  void SetReconnectCount(int count) {
    if (auto* label = reconnectCounterText_.Get()) label->SetText(std::to_string(count));
  }
  void SetPingText(std::string text) {
    if (auto* label = pingText_.Get()) label->SetText(std::move(text));
  }
  void SetSessionState(bool alive) {
    if (auto* image = aliveSessionStateImage_.Get()) image->SetEnabled(alive);
    if (auto* image = deadSessionStateImage_.Get()) image->SetEnabled(!alive);
  }

 private:
  engine::Ref<engine::Label> reconnectCounterText_;
  engine::Ref<engine::Label> pingText_;
  engine::Ref<engine::Image> aliveSessionStateImage_;
  engine::Ref<engine::Image> deadSessionStateImage_;
};

}  // namespace hv
