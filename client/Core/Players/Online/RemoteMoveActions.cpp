/*
 * Moves a remote player's avatar from received position and jump records. The real-time actions
 * apply a record on arrival: movement blends from the pose on screen to the received one and
 * pushes on along the velocity. The smooth actions play records back late by the area's delay,
 * which SmoothMoveAction stores on the player state and JumpAction reads there, so jumps and
 * movement share one timeline. SetMoveData and SetJumpData take records in, while Update reads the
 * server clock once and moves the avatar or animator. SmoothMoveAction keeps the segment being
 * played in prev_ and next_, with later records queued behind it.
 */
#include "Core/Players/Online/RemoteMoveActions.h"

#include "Core/Records/Player/PlayerRecordTime.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Services/User/AreaInformationService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hv {
namespace {

// A peer that floods records far ahead of the clock must not grow a player's queue
// without bound: a minute of records at ten a second.
constexpr size_t kMaxQueuedRecords = 600;

// Records carry positions, velocities and rotations as integer tenths: 15 stands for 1.5.
constexpr float kTenth = 0.1f;

// Reads three elements unchecked; callers test the sizes first.
engine::Vector3 Tenths3(const std::vector<int32_t>& v) {
  return {static_cast<float>(v[0]) * kTenth, static_cast<float>(v[1]) * kTenth, static_cast<float>(v[2]) * kTenth};
}
}  // namespace

// Needs at least four elements, in x, y, z, w order. Rounding to tenths loses unit length, hence
// the normalizing: {0, 7, 0, 7} becomes (0, 0.7, 0, 0.7) and then about (0, 0.707, 0, 0.707).
engine::Quaternion RotationFromTenths(const std::vector<int32_t>& v) {
  const engine::Quaternion q{static_cast<float>(v[0]) * kTenth, static_cast<float>(v[1]) * kTenth,
                             static_cast<float>(v[2]) * kTenth, static_cast<float>(v[3]) * kTenth};
  // A zero rotation would make every transform below the player degenerate.
  if (q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-6f) return engine::Quaternion::Identity();
  return q.normalized();
}

namespace {

void SetBoolIfPresent(engine::Animator* animator, const std::string& name, bool value) {
  if (animator && animator->controller() && animator->HasParameter(name, engine::AnimatorParameterType::Bool)) {
    animator->SetBool(name, value);
  }
}

}  // namespace

// A sum can only overflow when both operands have the same sign, so the sign of b tells which
// limit was passed. A record with an extreme timestamp is thus due at the far end of time instead
// of wrapping round to the other.
int64_t SaturatingAddMs(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) {
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  }
  return sum;
}

ActionBase::ActionBase(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock)
    : state_(state), params_(params), clock_(clock) {}

int64_t ActionBase::ServerNowMs() const { return clock_->UnixtimeMsecOnServer(); }

void ActionBase::SetPlanarSpeed(float speed) const {
  OnlinePlayerState* state = State();
  engine::Animator* animator = state ? state->Animator() : nullptr;
  const std::string& name = Params().planarSpeedParameter;
  if (animator && animator->controller() && animator->HasParameter(name, engine::AnimatorParameterType::Float)) {
    animator->SetFloat(name, speed);
  }
}

// One axis of the path from p0 to p1. t is the fraction of the segment, T its length in seconds,
// and v0 and v1 are speeds per second. Outside the segment the result stays at an end point, so
// nothing is extrapolated.
float MoveCompletion(float p0, float v0, float p1, float v1, float t, float T) {
  constexpr float kThird = 1.0f / 3.0f;
  constexpr float kTwoThirds = 2.0f / 3.0f;
  if (t < 0) return p0;
  if (t > 1 || T == 0) return p1;
  // a is where the start speed leads after a third of the time, b where the end speed must set out
  // from for the last third. With p0 = 0, p1 = 6, v0 = v1 = 3 and T = 1, a is 1 and b is 5, and t
  // = 0.5 gives 3.
  const float a = p0 + v0 * T / 3;
  const float b = p1 - v1 * T / 3;
  // True when both speeds point the same way but would overshoot, so that the middle third would
  // run backwards.
  if ((v0 >= 0 && v1 > 0 && b < a) || (v0 <= 0 && v1 < 0 && a < b)) {
    // Moves at v0 for a share c of the time, stands still, then moves at v1 for the last share c.
    // With p0 = 0, p1 = 1, v0 = v1 = 3 and T = 1, c is 1/6: the value climbs to 0.5, holds until t
    // = 5/6 and climbs to 1. Here c is below 1/3, so the two moving parts never overlap.
    const float c = (p1 - p0) / (v0 * T + v1 * T);
    // The target lies against the direction of the speeds, so they are ignored and the path is a
    // straight line.
    if (c < 0) return p0 + (p1 - p0) * t;
    if (t < c) return p0 + v0 * T * t;
    if (t <= 1 - c) return p0 + v0 * T * c;
    return p1 - v1 * T * (1 - t);
  }
  if (t < kThird) return p0 + v0 * T * t;
  if (t < kTwoThirds) return a + (b - a) * std::clamp(3 * (t - kThird), 0.0f, 1.0f);
  return p1 - v1 * T * (1 - t);
}

/* REAL TIME */

void RealTimeMoveAction::SetMoveData(const std::optional<SyncPlayerMoveData>& record) {
  if (!record) return;
  if (record->Tms() <= latestMoveDataTms_) return;
  latestMoveDataTms_ = record->Tms();
  if (record->Velocity().size() != 3 || record->Position().size() < 3 || record->Rotation().size() < 4) return;
  OnlinePlayerState* state = State();
  if (!state) return;
  RealTimeMoveData data;
  // Only the received position gets the offset; the rendered position below is read from the scene
  // and already contains it.
  data.position = Tenths3(record->Position()) + state->PositionOffset();
  data.rotation = RotationFromTenths(record->Rotation());
  data.velocity = Tenths3(record->Velocity());
  data.warpCount = record->WarpCount();
  // The clock of the last Update, not the sender's time: the blend is timed from arrival, so the
  // sender's latency does not shorten it.
  data.unixtime = currentTms_;
  // The blend starts from the pose on screen, so a new record that arrives in mid-blend causes no
  // jump.
  data.renderedPosition = state->Root().position();
  data.renderedRotation = state->Root().rotation();
  latestMoveData_ = data;
}

void RealTimeMoveAction::Update() {
  currentTms_ = ServerNowMs();
  OnlinePlayerState* state = State();
  if (!latestMoveData_ || !state) return;
  const RealTimeMoveData& d = *latestMoveData_;
  // Clamped so that a server clock that is set back holds the blend at its start.
  const int64_t elapsed = std::max<int64_t>(0, TmsDifferenceMs(currentTms_, d.unixtime));
  const float t = std::clamp(static_cast<float>(elapsed) / static_cast<float>(CompletionMs), 0.0f, 1.0f);
  // Seconds of travel added along the velocity, capped first and dropped entirely once no record
  // has come for StopThresholdMs. Below both limits, 50 ms at speed 4 adds 0.2.
  const float push =
      elapsed > StopThresholdMs ? 0.0f : static_cast<float>(std::min(elapsed, MaxExtrapolationMs)) * 0.001f;
  state->Root().SetPositionAndRotation(d.renderedPosition + (d.position - d.renderedPosition) * t + d.velocity * push,
                                       engine::Quaternion::Lerp(d.renderedRotation, d.rotation, t));
  SetPlanarSpeed(d.velocity.magnitude());
}

// The avatar stays as it is until the stored record has a warp count above zero; the return value
// tells whether it was shown.
bool RealTimeMoveAction::TryActivateVisibleStatus() {
  OnlinePlayerState* state = State();
  if (!state || !latestMoveData_ || latestMoveData_->warpCount <= 0) return false;
  state->SetVisibleStatusUI(true);
  state->SetVisibleAvatar(true);
  return true;
}

/* SMOOTH */

SmoothMoveAction::SmoothMoveAction(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock)
    : ActionBase(state, params, clock) {
  // Outside a world (no information, or none about its socket) the records are not delayed.
  auto info = AreaInformationService::CurrentWorldInfo();
  // A negative delay counts as none, so a record never becomes due before it was sent.
  if (info && info->has_socket()) dataAppliedMilliSec_ = std::max(0, info->socket().playerdelaymsec());
  // Shared through the state because JumpAction adds the same delay to its own records.
  if (state) state->SetDelaySyncMilliSec(dataAppliedMilliSec_);
  currentTimeMs_ = ServerNowMs();
}

void SmoothMoveAction::SetMoveData(const std::optional<SyncPlayerMoveData>& record) {
  if (!record) return;
  // Strictly rising send times keep prev_, next_ and the queue in order without sorting; repeats
  // and late arrivals are dropped.
  if (record->Tms() <= latestMoveDataUnixtime_) return;
  if (record->Position().size() < 3 || record->Velocity().size() < 3 || record->Rotation().size() < 4) return;
  if (queue_.size() >= kMaxQueuedRecords) return;
  OnlinePlayerState* state = State();
  if (!state) return;
  // Stored only after every check has passed, so a record refused because of a full queue does not
  // block a later one.
  latestMoveDataUnixtime_ = record->Tms();
  warpCount_ = record->WarpCount();
  SmoothMoveData data;
  data.position = Tenths3(record->Position()) + state->PositionOffset();
  data.velocity = Tenths3(record->Velocity());
  data.rotation = RotationFromTenths(record->Rotation());
  data.warpCount = record->WarpCount();
  data.unixtime = record->Tms();
  // With a delay of 200, a record sent at 10000 is due at 10200.
  data.applyUnixtime = SaturatingAddMs(record->Tms(), dataAppliedMilliSec_);
  // Filled from the front: next_ is set only when prev_ is, and the queue is used only when both
  // are. Update dereferences prev_ on the strength of next_ alone.
  if (!prev_) {
    prev_ = data;
  } else if (!next_) {
    next_ = data;
  } else {
    queue_.push_back(data);
  }
}

void SmoothMoveAction::Place(const SmoothMoveData& data) const {
  if (OnlinePlayerState* state = State()) state->Root().SetPositionAndRotation(data.position, data.rotation);
  SetPlanarSpeed(0);
}

void SmoothMoveAction::Update() {
  currentTimeMs_ = ServerNowMs();
  if (next_) {
    if (currentTimeMs_ >= next_->applyUnixtime) {
      if (queue_.empty()) {
        // Waits at the last record: its segment stays at its end until another comes.
        next_->applyUnixtime = currentTimeMs_;
      } else {
        // Skips every segment that has already ended, so a long frame catches up at once. After a
        // wait at next_, the new segment starts from the last waiting frame: if that was 1500 and
        // the new record is due at 1600, the move takes 100 ms.
        while (!queue_.empty() && currentTimeMs_ >= next_->applyUnixtime) {
          prev_ = next_;
          next_ = queue_.front();
          queue_.pop_front();
        }
      }
      // A changed warp count means a teleport: the avatar stays put until next_ is due and is then
      // set there without a path between.
      if (prev_->warpCount != next_->warpCount) Place(*next_);
    }
    MoveAndTurn();
  } else if (prev_) {
    Place(*prev_);
  }
}

// Expects prev_ and next_ to be set. Warps are left to Update, and before prev_ is due the avatar
// is not touched.
void SmoothMoveAction::MoveAndTurn() const {
  OnlinePlayerState* state = State();
  if (!state || prev_->warpCount != next_->warpCount || currentTimeMs_ < prev_->applyUnixtime) return;
  const int64_t interval = TmsDifferenceMs(next_->applyUnixtime, prev_->applyUnixtime);
  // After a wait, a late record can be due before the moment the waiting ended, which makes the
  // interval zero or negative; t = 1 then puts the avatar on that record. The division is done in
  // double so that long intervals keep their milliseconds.
  const float t = interval <= 0 ? 1.0f
                                : static_cast<float>(static_cast<double>(TmsDifferenceMs(currentTimeMs_, prev_->applyUnixtime)) /
                                                     static_cast<double>(interval));
  const float T = static_cast<float>(interval) / 1000.0f;
  const engine::Vector3& p0 = prev_->position;
  const engine::Vector3& v0 = prev_->velocity;
  const engine::Vector3& p1 = next_->position;
  const engine::Vector3& v1 = next_->velocity;
  const engine::Vector3 at{MoveCompletion(p0.x, v0.x, p1.x, v1.x, t, T), MoveCompletion(p0.y, v0.y, p1.y, v1.y, t, T),
                           MoveCompletion(p0.z, v0.z, p1.z, v1.z, t, T)};
  engine::Quaternion rotation = state->Root().rotation();
  // Past the end the current rotation is kept for this frame.
  if (t >= 0 && t <= 1) rotation = engine::Quaternion::Lerp(prev_->rotation, next_->rotation, t);
  state->Root().SetPositionAndRotation(at, rotation);
  if (t < 1 && T > 0) {
    // The animator gets the average ground speed of the segment, not the recorded velocity, and
    // height is left out: 3 along x and 4 along z in 2 seconds give 2.5.
    const float dx = p1.x - p0.x;
    const float dz = p1.z - p0.z;
    SetPlanarSpeed(std::sqrt(dx * dx + dz * dz) / T);
  } else {
    SetPlanarSpeed(0);
  }
}

// Goes by the newest accepted record, which may still be waiting for its time.
bool SmoothMoveAction::TryActivateVisibleStatus() {
  OnlinePlayerState* state = State();
  if (!state || warpCount_ <= 0) return false;
  state->SetVisibleStatusUI(true);
  state->SetVisibleAvatar(true);
  return true;
}

/* JUMPS */

JumpAction::JumpAction(OnlinePlayerState* state, RemoteMovementParameters* params, IUnixtimeService* clock)
    : ActionBase(state, params, clock) {
  currentTimeMs_ = ServerNowMs();
  // Starts at the present, so jumps from before this object existed are dropped once they are also
  // due.
  latestJumpTimeMs_ = currentTimeMs_;
}

void JumpAction::SetJumpData(const SyncPlayerJumpData& record) {
  OnlinePlayerState* state = State();
  if (!state) return;
  const int64_t apply = SaturatingAddMs(record.tms, state->DelaySyncMilliSec());
  // An older record is still taken while its time is ahead. With a delay of 200, a clock at 1000
  // and a latest send time of 950, one sent at 900 is due at 1100 and kept, but one sent at 750
  // was due at 950 and is dropped.
  if (apply <= currentTimeMs_ && record.tms <= latestJumpTimeMs_) return;
  if (receivedDataList_.size() >= kMaxQueuedRecords) return;
  JumpActionData data{record.jump, record.tms, apply};
  // Sorted by send time, oldest first; equal times keep their arrival order.
  auto at = std::upper_bound(receivedDataList_.begin(), receivedDataList_.end(), data,
                             [](const JumpActionData& a, const JumpActionData& b) { return a.unixtime < b.unixtime; });
  receivedDataList_.insert(at, data);
  latestJumpTimeMs_ = receivedDataList_.back().unixtime;
}

// Applies at most one record per call, so a jump and a landing that fall due together reach the
// animator in separate updates. The record taken out is held until its time comes.
void JumpAction::Update(float /*deltaTime*/) {
  currentTimeMs_ = ServerNowMs();
  if (!latestJumpActionData_) {
    if (receivedDataList_.empty()) return;
    latestJumpActionData_ = receivedDataList_.front();
    receivedDataList_.erase(receivedDataList_.begin());
  }
  if (currentTimeMs_ < latestJumpActionData_->applyUnixtime) return;
  Apply(latestJumpActionData_->isJump);
  latestJumpActionData_.reset();
}

// A jump clears both the grounded and the stable flag, and a landing sets both again.
void JumpAction::Apply(bool isJump) const {
  OnlinePlayerState* state = State();
  engine::Animator* animator = state ? state->Animator() : nullptr;
  SetBoolIfPresent(animator, Params().groundedParameter, !isJump);
  SetBoolIfPresent(animator, Params().stableParameter, !isJump);
}

// Applied on arrival, with no queue, delay or check of the send time; a repeated record just sets
// the same values again.
void RealTimeJumpAction::SetJumpData(const SyncPlayerJumpData& record) {
  OnlinePlayerState* state = State();
  engine::Animator* animator = state ? state->Animator() : nullptr;
  SetBoolIfPresent(animator, Params().groundedParameter, !record.jump);
  SetBoolIfPresent(animator, Params().stableParameter, !record.jump);
}

}  // namespace hv
