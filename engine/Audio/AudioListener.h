#pragma once
// AudioListener: the ears of the scene. Positional sources are heard by their
// distance to the first active listener; with no active listener nothing is heard
// (playback still advances).
//
//   camera->object().AddComponent<engine::AudioListener>();
//
// Main thread only.

#include "engine/Scene/Component.h"

namespace engine {

class AudioListener : public Behaviour {
 public:
  AudioListener() = default;
  AudioListener(const AudioListener& other) = default;
  HV_CLONEABLE(AudioListener)

 protected:
  void OnCreate() override;
};

}  // namespace engine
