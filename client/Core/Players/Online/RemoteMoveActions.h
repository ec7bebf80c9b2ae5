#pragma once
// The replays of a remote player's Move and Jump records. Each world picks one pair by
// its player delay: 0 selects the real-time replay (each newer record is reached within
// 100 ms from where the player stands, pushed on by its velocity for at most 200 ms);
// any other delay the smooth replay (records are queued and each is reached at its send
// time plus the delay, along a velocity-aware curve between neighbours; a change of the
// warp count places the player without a curve).
//
//   hv::SmoothMoveAction smooth(state, params);
//   smooth.SetMoveData(hv::SyncPlayerMoveDataExtension::ConvertTo(text));
//   smooth.Update();                          // once per frame
//
// Times are server milliseconds (IUnixtimeService). A peer's `tms` may be any 64-bit
// number: differences go through TmsDifferenceMs and sums saturate, so garbage stamps
// cannot wrap into the past or the future. Main thread only.

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Records/Player/SyncPlayerMoveData.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/RemoteMovementParameters.h"
#include "Core/Services/Download/IUnixtimeService.h"

#include "Base/AppService.h"

#include "engine/DI/LifetimeScope.h"

#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace hv {

class OnlinePlayerState;

class IMoveAction {
 public:
  virtual ~IMoveAction() = default;
  virtual void Update() = 0;
  // Shows the player (both by-state flags) once a record with a warp count above 0 is held.
  virtual bool TryActivateVisibleStatus() = 0;
  virtual void SetMoveData(const std::optional<SyncPlayerMoveData>& record) = 0;
};

class IJumpAction {
 public:
  virtual ~IJumpAction() = default;
  virtual void Update(float deltaTime) = 0;
  virtual void SetJumpData(const SyncPlayerJumpData& record) = 0;
};

// The player's state and the walking state's parameter names, shared by every replay.
class ActionBase {
 public:
  ActionBase(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock);
  virtual ~ActionBase() = default;

 protected:
  OnlinePlayerState* State() const { return state_.Get(); }
  const RemoteMovementParameters& Params() const { return *params_; }
  int64_t ServerNowMs() const;
  // Sets the float only when the animator has a controller and that parameter.
  void SetPlanarSpeed(float speed) const;

 private:
  engine::Ref<OnlinePlayerState> state_;
  RemoteMovementParameters* params_;
  IUnixtimeService* clock_;
};

// The rotation of a record's four tenths, normalised; identity for a zero rotation.
engine::Quaternion RotationFromTenths(const std::vector<int32_t>& rot);

// a + b, saturated to 64 bits.
int64_t SaturatingAddMs(int64_t a, int64_t b);

// One axis of the smooth replay's curve from P0 (velocity V0) to P1 (velocity V1) over
// T seconds at the fraction t: leaves P0 along V0, crosses between the control points
// P0 + V0·T/3 and P1 − V1·T/3, arrives at P1 along V1; when the velocities would
// overshoot, it moves, holds still, and moves again.
float MoveCompletion(float p0, float v0, float p1, float v1, float t, float T);

class RealTimeMoveAction final : public ActionBase, public IMoveAction {
 public:
  static constexpr int64_t CompletionMs = 100;
  static constexpr int64_t MaxExtrapolationMs = 200;
  static constexpr int64_t StopThresholdMs = 400;

  using Dependencies = engine::Deps<OnlinePlayerState, RemoteMovementParameters, AppService<IUnixtimeService>>;
  RealTimeMoveAction(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock)
      : ActionBase(state, params, clock) {}

  void Update() override;
  bool TryActivateVisibleStatus() override;
  void SetMoveData(const std::optional<SyncPlayerMoveData>& record) override;

 private:
  struct RealTimeMoveData {
    engine::Vector3 position;
    engine::Vector3 velocity;
    engine::Quaternion rotation;
    int32_t warpCount = 0;
    int64_t unixtime = 0;
    engine::Vector3 renderedPosition;
    engine::Quaternion renderedRotation;
  };
  std::optional<RealTimeMoveData> latestMoveData_;
  int64_t currentTms_ = 0;
  int64_t latestMoveDataTms_ = 0;
};

class SmoothMoveAction final : public ActionBase, public IMoveAction {
 public:
  using Dependencies = engine::Deps<OnlinePlayerState, RemoteMovementParameters, AppService<IUnixtimeService>>;
  // Reads the world's player delay now and stores it as the player's sync delay.
  SmoothMoveAction(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock);

  void Update() override;
  bool TryActivateVisibleStatus() override;
  void SetMoveData(const std::optional<SyncPlayerMoveData>& record) override;

  int32_t DataAppliedMilliSec() const { return dataAppliedMilliSec_; }
  size_t QueuedCount() const { return queue_.size(); }

 private:
  struct SmoothMoveData {
    engine::Vector3 position;
    engine::Vector3 velocity;
    engine::Quaternion rotation;
    int32_t warpCount = 0;
    int64_t unixtime = 0;
    int64_t applyUnixtime = 0;
  };
  void Place(const SmoothMoveData& data) const;
  void MoveAndTurn() const;

  int32_t dataAppliedMilliSec_ = 0;
  int64_t currentTimeMs_ = 0;
  int64_t latestMoveDataUnixtime_ = 0;
  int32_t warpCount_ = 0;
  std::optional<SmoothMoveData> prev_;
  std::optional<SmoothMoveData> next_;
  std::deque<SmoothMoveData> queue_;
};

// The player's jumps at their send time plus the player's sync delay, one per frame.
class JumpAction final : public ActionBase, public IJumpAction {
 public:
  using Dependencies = engine::Deps<OnlinePlayerState, RemoteMovementParameters, AppService<IUnixtimeService>>;
  JumpAction(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock);

  void Update(float deltaTime) override;
  void SetJumpData(const SyncPlayerJumpData& record) override;

 private:
  struct JumpActionData {
    bool isJump = false;
    int64_t unixtime = 0;
    int64_t applyUnixtime = 0;
  };
  void Apply(bool isJump) const;

  int64_t currentTimeMs_ = 0;
  int64_t latestJumpTimeMs_ = 0;
  std::vector<JumpActionData> receivedDataList_;
  std::optional<JumpActionData> latestJumpActionData_;
};

// Jumps as they arrive.
class RealTimeJumpAction final : public ActionBase, public IJumpAction {
 public:
  using Dependencies = engine::Deps<OnlinePlayerState, RemoteMovementParameters, AppService<IUnixtimeService>>;
  RealTimeJumpAction(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock)
      : ActionBase(state, params, clock) {}

  void Update(float) override {}
  void SetJumpData(const SyncPlayerJumpData& record) override;
};

}  // namespace hv
