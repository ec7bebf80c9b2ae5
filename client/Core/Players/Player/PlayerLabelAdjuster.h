#pragma once
// PlayerLabelAdjuster: keeps a player's name label above its head: the label follows
// the head bone and stands `offset` above the top of the avatar's neutral pose, so the
// current animation does not move it. It is adjusted when the skin, the scale or the
// customisation changes, and each time a remote avatar or its name board is shown;
// a scale change also resizes the label.
//
//   adjuster->SetParts(labelPivot, playerPivot, constraint, animator);   // template set-up
//   adjuster->Inject(customize);                                         // by the scope
//
// A resize and an adjustment may be started together: they take turns, each doing its
// work within one frame. Waits end quietly when the player is destroyed. Main thread
// only.

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <string>

namespace engine {
class Animator;
}

namespace hv {

class LabelPositionConstraint;
class PlayerCustomize;

class PlayerLabelAdjuster : public engine::Behaviour, public engine::Injectable {
 public:
  static constexpr float defaultOffset = 0.2f;
  static constexpr double WaitSeconds = 0.1;
  static constexpr float ScaleTolerance = 0.01f;

  PlayerLabelAdjuster() = default;
  // A copy (a template's instance) is given its own parts and customisation.
  PlayerLabelAdjuster(const PlayerLabelAdjuster& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(PlayerLabelAdjuster)

  /* TEMPLATE SET-UP */
  void SetParts(engine::Transform* playerLabelPivot, engine::Transform* playerPivot,
                LabelPositionConstraint* positionConstraint, engine::Animator* animator);

  HV_INJECT(PlayerCustomize)
  void Inject(PlayerCustomize* playerCustomize);
  void Construct(PlayerCustomize* playerCustomize) { Inject(playerCustomize); }

  // A remote avatar or its name board shown (true) starts an adjustment; the adjuster
  // follows the two flags of an OnlinePlayerState on its object by itself.
  void OnActivateVisibility(bool isVisibility);

  engine::Task<void> AdjustAsync();
  engine::Task<void> ReSizeAsync(float scale);
  // 100 ms, then until the pivot exists and neither step runs; false when destroyed.
  engine::Task<bool> NeedWait();

  float Offset() const { return offset_; }
  float PlayerPivotPoint() const { return playerPivotPoint_; }
  engine::Vector3 DefaultLabelSize() const { return defaultLabelSize_; }
  int AdjustCount() const { return adjustCount_; }
  int ResizeCount() const { return resizeCount_; }

 protected:
  void OnStart() override;

 private:
  void OnScale(float scale);
  engine::Transform* PlayerPivot() const;
  engine::Animator* CurrentAnimator() const;

  engine::Ref<engine::Transform> playerLabelPivot_;
  engine::Ref<engine::Transform> playerPivot_;
  engine::Ref<LabelPositionConstraint> positionConstraint_;
  engine::Ref<engine::Animator> animator_;
  engine::Ref<PlayerCustomize> playerCustomize_;

  float playerPivotPoint_ = 0.f;
  engine::Vector3 defaultLabelSize_{1, 1, 1};
  bool isAdjusting_ = false;
  bool isScaling_ = false;
  float offset_ = defaultOffset;
  std::string currentSkinAddress_;
  float currentScale_ = 0.f;
  int adjustCount_ = 0;
  int resizeCount_ = 0;
};

}  // namespace hv
