#pragma once
// VoiceIndicator: the pair of level meters of the local microphone. The facade's
// talking volume (0 to 255) fills both, scaled by the stored mic volume (the default
// 0.25 gives a gain of 1), halved in the music modes and empty while muted; a
// negative volume leaves the meters as they are. Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"

#include <string>

namespace hv {

class VoiceIndicator : public engine::Behaviour {
 public:
  void SetMeters(engine::Image* left, engine::Image* right) {
    leftMicLevelMeterImage_ = left;
    rightMicLevelMeterImage_ = right;
  }
  void OnMicrophoneData(float volume);
  float InputMult() const { return inputMult_; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Image> leftMicLevelMeterImage_;
  engine::Ref<engine::Image> rightMicLevelMeterImage_;
  float inputMult_ = 1.f;
  std::string currentMicMode_;
};

}  // namespace hv
