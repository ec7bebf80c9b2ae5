#pragma once
// OnlinePlayerParts: joins one remote player's parts on each copy of the template:
// the face (the expression controller on the copy's pivot, the expression receiver
// and the animation's emote reset onto it, blink and gaze onto the copy's own
// customizer, the emote state's controller onto the copy's animator), the name label
// (held above the head by its adjuster) and the rim light (re-listed at every skin).
// Done per copy because a Ref set on the template would point into the template.
//
//   root->AddComponent<hv::OnlinePlayerAvatar>();   // first: it makes the customizer
//   root->AddComponent<hv::OnlinePlayerParts>()->SetEmoteAnimatorController(controller);
//
// Missing parts are skipped. Main thread only.

#include "Core/Players/Emote/EmotePlayer.h"

#include "engine/Scene/Component.h"

#include <memory>

namespace engine {
class AnimatorController;
}

namespace hv {

class OnlinePlayerParts : public engine::Behaviour {
 public:
  // The child carrying the name label (and its position constraint).
  static constexpr const char* kLabelName = "StatusUI";

  OnlinePlayerParts() = default;
  OnlinePlayerParts(const OnlinePlayerParts& other)
      : engine::Behaviour(other), emoteController_(other.emoteController_), clips_(other.clips_) {}
  HV_CLONEABLE(OnlinePlayerParts)

  // `clips`: the emote resource service when empty.
  void SetEmoteAnimatorController(std::shared_ptr<engine::AnimatorController> controller,
                                  EmotePlayer::ClipSource clips = {}) {
    emoteController_ = std::move(controller);
    clips_ = std::move(clips);
  }

 protected:
  void OnCreate() override;
  // The animation is constructed by the copy's scope by then, so its animator is known.
  void OnStart() override;

 private:
  std::shared_ptr<engine::AnimatorController> emoteController_;
  EmotePlayer::ClipSource clips_;
};

}  // namespace hv
