#pragma once
// VoiceIndicator: the pair of level meters of the local microphone; VoiceLevelPresenter
// says how full they are. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"

namespace hv {

class VoiceIndicator : public engine::Behaviour {
 public:
  void SetMeters(engine::Image* left, engine::Image* right) {
    leftMicLevelMeterImage_ = left;
    rightMicLevelMeterImage_ = right;
    // Silent until a level is reported: full bars would claim a voice.
    ShowLevel(0.f);
  }
  // Fills both meters to level (0 to 1).
  void ShowLevel(float level);

 private:
  engine::Ref<engine::Image> leftMicLevelMeterImage_;
  engine::Ref<engine::Image> rightMicLevelMeterImage_;
};

}  // namespace hv
