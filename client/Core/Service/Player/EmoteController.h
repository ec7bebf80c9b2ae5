#pragma once
// EmoteController: the local player's emotes, as world objects ask for them. Play
// refuses while the player moves and, unless told to ignore it, within 3 s of the same
// emote; otherwise it becomes the current emote and is published. The player-character
// work plays the motion on the published event.
//
//   controller->Play("emote-sit_cross", true);
//   controller->OnEmoteAsObservable().Subscribe([](const hv::EmoteEvent& e) { ... });
//
// Main thread only.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"

#include <functional>
#include <string>

namespace hv {

struct EmoteEvent {
  std::string EmoteId;
  int Counter = 0;
};

class EmoteController : public engine::Behaviour {
 public:
  static constexpr double kCoolTimeSeconds = 3.0;

  const std::string& CurrentEmoteId() const { return currentEmoteId_; }
  // Whether the local player is moving now (set by the character's movement).
  void SetIsMoving(std::function<bool()> isMoving) { isMoving_ = std::move(isMoving); }
  // True when the emote started.
  bool Play(const std::string& emoteId, bool ignoreCoolTime);
  // The player stopped the emote (moved away, or another action took over).
  void Stop() { currentEmoteId_.clear(); }
  engine::Observable<EmoteEvent> OnEmoteAsObservable() { return emotes_.AsObservable(); }

 private:
  std::string currentEmoteId_;
  std::string lastEmoteId_;
  double lastStart_ = -1e300;
  int counter_ = 0;
  std::function<bool()> isMoving_;
  engine::Subject<EmoteEvent> emotes_;
};

}  // namespace hv
