#pragma once
// ObservableEmoteAnimationEventTrigger: the clip events of the avatar's emote
// animations as a stream. The emote clips call "DoClipEvent" with a text, a float and
// an integer parameter; the trigger sits on the animated avatar and publishes each.
//
//   trigger->onReceivedDoClipEventSubject().Subscribe([](const hv::EmoteClipEvent& e) {
//     if (e.stringParameter == "vib") Vibrate();
//   }).AddTo(this);
//
// Main thread only.

#include "engine/Animation/AnimationClip.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"

#include <string>

namespace hv {

struct EmoteClipEvent {
  std::string stringParameter;
  float floatParameter = 0;
  int intParameter = 0;
};

class ObservableEmoteAnimationEventTrigger : public engine::Behaviour, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* kFunctionName = "DoClipEvent";

  engine::Observable<EmoteClipEvent> onReceivedDoClipEventSubject() const { return events_.AsObservable(); }
  void DoClipEvent(EmoteClipEvent event) { events_.OnNext(event); }

  void OnAnimationEvent(const engine::AnimationEvent& event) override {
    if (event.functionName == kFunctionName) {
      DoClipEvent({event.stringParameter, event.floatParameter, event.intParameter});
    }
  }

 private:
  engine::Subject<EmoteClipEvent> events_;
};

}  // namespace hv
