#pragma once
// TweenManager: runs the tweens of one frame loop and finds them by id or target.
// There is one per loop, made on first use; every tween registers with the current
// loop's manager when it is made.
//
//   auto& tweens = engine::TweenManager::Current();
//   tweens.SetDefaultEase(engine::Ease::InOutSine);      // for tweens made from now on
//   tweens.KillByTarget(&group);                         // stop a running fade where it is
//   tweens.KillById("spin", /*complete=*/true);          // finish what can finish, then stop
//
// Tweens set to Update run in the Update phase, those set to LateUpdate in the
// AfterLateUpdate phase, FixedStep ones at every fixed step; a tween made during a
// pass first runs at the next pass. Kills by id or target reach the tweens the
// manager runs, not the tweens inside a sequence (kill the sequence, or give it the
// id or target). Main thread only.

#include "engine/Core/FrameLoop.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <vector>

namespace engine {

class TweenManager {
 public:
  explicit TweenManager(FrameLoop& loop);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current frame loop's manager.
  static TweenManager& Current();

  // The ease of tweens made without one (sequences are linear unless set). OutQuad
  // unless changed.
  Ease DefaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

  // Each returns how many tweens it killed. With complete, each is first completed
  // where it can be (endless loops cannot).
  int KillById(const TweenId& id, bool complete = false);
  int KillByTarget(const EngineObject* target, bool complete = false);
  int KillAll(bool complete = false);

  // Running tweens (playing or paused), not counting those inside sequences.
  int ActiveCount() const;
  bool IsTweening(const EngineObject* target) const;
  // The live tweens (not inside a sequence) whose target is `target`, in start order.
  std::vector<std::shared_ptr<Tween>> TweensOf(const EngineObject* target) const;

 private:
  friend class Tween;
  void Add(std::shared_ptr<Tween> tween);
  void Step(TweenUpdate kind);
  template <class Pred>
  int KillWhere(Pred pred, bool complete);

  FrameLoop& loop_;
  std::vector<FrameLoop::HandlerId> handlers_;
  std::vector<std::shared_ptr<Tween>> tweens_;
  Ease defaultEase_ = Ease::OutQuad;
  int busy_ = 0;  // inside a pass or a kill: the list is compacted afterwards
};

}  // namespace engine
