/*
 * Turns touches, button travel and room records into calls of ControlGimmick, which writes the
 * named switch and shares a changed value. Area types act on the character's enter, stay and exit,
 * a toggle first plays its lever rotation, and a push button is polled in OnUpdate. Records enter
 * through OnRecord with sending turned off. TimerSwitch overrides ControlGimmick, so the same
 * inputs drive the world timer. Init has to run first, since it captures the rest pose and starts
 * the push polling.
 */
#include "Core/World/Gimmick/Switch/SwitchGimmick.h"

#include "Core/World/Gimmick/Contracts/GimmickColliders.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Shared/TimerService.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Physics/Joint.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Tween/TransformTweens.h"

namespace hv {

SwitchGimmick::~SwitchGimmick() = default;

engine::Task<void> SwitchGimmick::Init(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver,
                                       engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
  wsClientSender_ = std::move(sender);
  wsClientReceiver_ = std::move(receiver);
  // The rest pose is the reference for later motion: button travel is measured from this position,
  // and a toggle's off turn ends at these angles.
  defaultLocalPosition_ = transform().localPosition();
  defaultLocalEulerAngles_ = transform().localEulerDegrees();
  lastLocalPosition_ = defaultLocalPosition_;
  engine::Collider* collider = GimmickColliders::Convex(object());
  if (collider && (type_ == SwitchType::Area01 || type_ == SwitchType::Area02)) collider->SetTrigger(true);
  if (type_ == SwitchType::Push) {
    // A button that the character's weight pushes down and a spring lifts again.
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) body = object().AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    body->SetMass(10.f);
    auto* joint = object().AddComponent<engine::ConfigurableJoint>();
    joint->SetMotion(engine::JointAxis::X, engine::JointMotion::Locked);
    // Y is the one axis left free, so the distance OnUpdate measures is the button's travel.
    joint->SetMotion(engine::JointAxis::Y, engine::JointMotion::Limited);
    joint->SetMotion(engine::JointAxis::Z, engine::JointMotion::Locked);
    for (auto axis : {engine::JointAxis::X, engine::JointAxis::Y, engine::JointAxis::Z}) {
      joint->SetAngularMotion(axis, engine::JointMotion::Locked);
    }
    joint->SetLinearLimit(depth_);
    joint->SetLinearDrive(500.f, 150.f);
  }
  // Set after the rest position is captured; until then OnUpdate returns at once and cannot
  // measure travel from an unset origin.
  watchingPush_ = type_ == SwitchType::Push;
  initialized_ = true;
  if (isSynchro_) switches_->AddSynchroSwitch(this, tag_);
  if (wsClientReceiver_) {
    wsClientReceiver_->Subscribe(WSDataType::Switch_Gimmick, [this](const WSSyncDataWithRawData& r) { OnRecord(r); })
        .AddTo(this);
  }
  // A default of off writes nothing, so the switch keeps the value the manager already holds for
  // this tag.
  if (!defaultStatus_) co_return;
  try {
    auto complete = engine::WaitUntil([isCompleteReactiveProperty] { return isCompleteReactiveProperty.Value(); },
                                      DestroyToken());
    co_await complete;
  } catch (const engine::OperationCanceledException&) {
    // The object went during the area build: its default still holds for the area.
  }
  switches_->SetSwitchState(tag_, true);
}

void SwitchGimmick::OnDestroy() {
  // Cancels the token ToggleAsync waits on, so a lever destroyed in mid-turn does not go on to set
  // its switch.
  cts_.Cancel();
  CharacterDetector::OnDestroy();
}

void SwitchGimmick::ProcessEnterAction(ICharacterActor& /*actor*/) {
  // A push button reacts to how far it has been pressed, not to the touch itself.
  if (type_ != SwitchType::Push) SwitchAction();
}

void SwitchGimmick::ProcessStayAction(ICharacterActor& /*actor*/) {
  // Repeats the area's value for as long as the character stays, which also restores it if another
  // switch or a record changed the same tag meanwhile.
  if (type_ == SwitchType::Area01 || type_ == SwitchType::Area02) SwitchAction();
}

void SwitchGimmick::ProcessExitAction(ICharacterActor& /*actor*/) {
  // Area02 falls back to its default when the character leaves; Area01 keeps the value that
  // entering gave it.
  if (type_ == SwitchType::Area02) ControlGimmick(defaultStatus_, true);
}

void SwitchGimmick::SwitchAction() {
  switch (type_) {
    case SwitchType::Area01:
    case SwitchType::Area02:
      // An area sets the opposite of its default: with a default of on, stepping in turns the
      // switch off.
      ControlGimmick(!defaultStatus_, true);
      break;
    case SwitchType::Push:
      ControlGimmick(true, true);
      break;
    case SwitchType::Toggle:
      // A touch during the turn is dropped, not queued.
      if (!isPlaying_) ToggleAsync().Forget();
      break;
    case SwitchType::None:
      break;
  }
}

engine::Task<void> SwitchGimmick::ToggleAsync() {
  // Flipped before the rotation starts, because PlayToggleRotation picks its direction from it.
  // The switch itself changes only once the lever has finished turning.
  isActive_ = !isActive_;
  PlayToggleRotation();
  const engine::CancellationToken ct = cts_.Token();
  auto frame = engine::NextFrame(ct);
  co_await frame;
  auto rotated = engine::WaitWhile([this] { return isPlaying_; }, ct);
  co_await rotated;
  ControlGimmick(isActive_, true);
}

void SwitchGimmick::PlayToggleRotation() {
  isPlaying_ = true;
  // The on turn adds angle_ about the local z axis, while the off turn goes to the captured rest
  // angles, so repeated pulls do not build up an error.
  std::shared_ptr<engine::Tween> tween =
      isActive_ ? engine::TweenLocalRotate(transform(), {0, 0, angle_}, kToggleSeconds, engine::RotationMode::LocalAxisAdd)
                : engine::TweenLocalRotate(transform(), defaultLocalEulerAngles_, kToggleSeconds);
  // Killed with the object too: the lever is then no longer turning.
  tween->OnKill([this, life = Life()] {
    // The captured life record is checked before any member is touched, as the component may be
    // gone by now. Clearing the flag is what ends ToggleAsync's wait.
    if (life->alive) isPlaying_ = false;
  });
}

void SwitchGimmick::OnUpdate() {
  if (!watchingPush_) return;
  const engine::Vector3 p = transform().localPosition();
  // A button at rest does nothing, so a record that changes its switch is not countered until the
  // button moves again.
  if (p == lastLocalPosition_) return;
  lastLocalPosition_ = p;
  const float d = engine::Vector3::Distance(defaultLocalPosition_, p);
  const bool on = switches_->GetSwitchState(tag_);
  // Two thresholds keep a trembling button from flickering. With a depth of 0.5 it switches off
  // below 0.1 and on from 0.4; in between the switch keeps its value. The state comes from the
  // manager, so a value already set by something else is not set again.
  if (d < depth_ / 5 && on) {
    ControlGimmick(false, true);
  } else if (d >= depth_ - depth_ / 5 && !on) {
    SwitchAction();
  }
}

void SwitchGimmick::ControlGimmick(bool isPlay, bool isSendWS) {
  auto& switches = *switches_;
  // Read before the write, to be compared with what the manager holds afterwards.
  const bool before = switches.GetSwitchState(tag_);
  switches.SetSwitchState(tag_, isPlay);
  // The room already has the value this client last shared: only changes travel.
  if (!isSendWS || !isSynchro_ || switches.GetSwitchState(tag_) == before) return;
  // Without a sender the switch still changes locally, and the record is not counted.
  if (!wsClientSender_) return;
  wsClientSender_->Send(WSDataType::Switch_Gimmick, SyncSwitchData{tag_, isPlay}, false);
  ++recordsSent_;
}

void SwitchGimmick::OnRecord(const WSSyncDataWithRawData& record) {
  SyncSwitchData data;
  try {
    // Malformed data throws here and is dropped; the first shared switch alone logs it, so one bad
    // record gives one warning however many switches listen.
    data = WSSyncData<SyncSwitchData>::ConvertTo(record.GetRawData());
  } catch (const std::exception& e) {
    if (isSynchro_ && switches_->IsFirstSynchroSwitch(this)) {
      engine::Debug::LogWarning("Switch record from {} refused: {}", record.uid, e.what());
    }
    return;
  }
  if (!isSynchro_) return;
  auto& switches = *switches_;
  if (data.tag != tag_) {
    // Every shared switch hears every record; one of them reports a name none takes.
    if (!switches.IsSynchroTag(data.tag) && switches.IsFirstSynchroSwitch(this)) {
      engine::Debug::LogWarning("Switch record from {} refused: no shared switch \"{}\"", record.uid, data.tag);
    }
    return;
  }
  // Sending is off, so a change received from the room is not sent back to it.
  ControlGimmick(data.isSwitchOn, false);
}

engine::Task<void> TimerSwitch::Init(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver,
                                     engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) {
  // Cleared before the base Init runs, which would otherwise register the switch as shared and
  // write its default into the manager.
  SetTag("");
  SetDefaultStatus(false);
  SetIsSynchro(false);
  auto init = SwitchGimmick::Init(std::move(sender), std::move(receiver), std::move(isCompleteReactiveProperty));
  co_await init;
}

void TimerSwitch::ControlGimmick(bool isPlay, bool /*isSendWS*/) {
  // A toggle passes with either value, so pulling the lever back runs the timer control again.
  if (!isPlay && Type() != SwitchType::Toggle) return;
  auto& timer = *timer_;
  timer.SetTimerActive(true);
  switch (controlType_) {
    case TimerControlType::Start:
      // The time is loaded before the start, so that the timer does not begin with an earlier
      // setting. Reset loads it without starting or stopping anything.
      timer.SetTimer(time_);
      timer.StartTimer(static_cast<int>(timerType_));
      break;
    case TimerControlType::Stop:
      timer.StopTimer();
      break;
    case TimerControlType::Reset:
      timer.SetTimer(time_);
      break;
    case TimerControlType::None:
      break;
  }
}

}  // namespace hv
