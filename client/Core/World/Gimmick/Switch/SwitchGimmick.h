#pragma once
// SwitchGimmick: a switch object the player operates (a toggle lever, a push button or
// a floor area). It sets its named switch in SwitchGimmickManager and, when the world
// asks for it (IsSynchro), shares the change with the room as a Switch_Gimmick record;
// records from other visitors set the same switch here. Only changes travel: an
// occupied area switch that keeps its switch on sends nothing more.
//
// TimerSwitch drives the world timer instead of a named switch.
//
//   auto* lever = node->AddComponent<hv::SwitchGimmick>();
//   lever->SetTag("gate"); lever->SetType("toggle"); lever->SetAngle(45); lever->SetIsSynchro(true);
//   lever->Init(sender, receiver, importer->IsComplete()).Forget();
//
// A record acts only through the room channel's stamped delivery (WSClientReceiver
// drops forged senders and our own records). Injected (the switches; a timer switch
// also the world timer) by the importer's scope. Main thread only.

#include "Core/Records/Area/ExtraOptions.h"
#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Shared/TimerService.h"
#include "Core/World/Gimmick/Switch/SyncSwitchData.h"

#include "Base/AppService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <memory>
#include <string>
#include <string_view>

namespace hv {

class WSClientReceiver;
class WSClientSender;
struct WSSyncDataWithRawData;

class SwitchGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  using SwitchType = ExtraOptions::Switch::SwitchType;
  static constexpr float kToggleSeconds = 0.5f;

  SwitchGimmick() = default;
  ~SwitchGimmick() override;

  HV_INJECT(AppService<SwitchGimmickManager>)
  void Construct(SwitchGimmickManager* switches) { switches_ = switches; }

  /* SETTINGS */
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  void SetType(std::string_view text) { type_ = ExtraOptions::Switch::ToSwitchType(text); }
  SwitchType Type() const { return type_; }
  void SetAngle(float degrees) { angle_ = degrees; }
  float Angle() const { return angle_; }
  void SetDepth(float depth) { depth_ = depth; }
  float Depth() const { return depth_; }
  void SetDefaultStatus(bool on) { defaultStatus_ = on; }
  bool DefaultStatus() const { return defaultStatus_; }
  void SetIsSynchro(bool on) { isSynchro_ = on; }
  bool IsSynchro() const { return isSynchro_; }

  engine::Transform& Owner() override { return transform(); }

  // Captures the rest pose, makes area colliders triggers, listens for records and,
  // once the area import is complete, applies DefaultStatus (nothing is sent).
  virtual engine::Task<void> Init(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver,
                                  engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty);
  // Sets the named switch and, when isSendWS and the switch is shared, queues a record
  // if the value changed.
  virtual void ControlGimmick(bool isPlay, bool isSendWS);

  /* STATE (for tests and tools) */
  bool IsActive() const { return isActive_; }
  bool IsPlaying() const { return isPlaying_; }
  int RecordsSent() const { return recordsSent_; }

 protected:
  using CharacterDetector::ProcessEnterAction;
  using CharacterDetector::ProcessExitAction;
  using CharacterDetector::ProcessStayAction;
  void ProcessEnterAction(ICharacterActor& actor) override;
  void ProcessStayAction(ICharacterActor& actor) override;
  void ProcessExitAction(ICharacterActor& actor) override;
  void OnUpdate() override;
  void OnDestroy() override;

  // What touching the switch does, by type.
  void SwitchAction();
  engine::Task<void> ToggleAsync();
  void PlayToggleRotation();
  void OnRecord(const WSSyncDataWithRawData& record);

  SwitchGimmickManager* switches_ = nullptr;
  std::string tag_;
  SwitchType type_ = SwitchType::None;
  float angle_ = 0.f;
  float depth_ = 0.f;
  bool defaultStatus_ = false;
  bool isSynchro_ = false;

  bool isActive_ = false;
  bool isPlaying_ = false;
  bool initialized_ = false;
  engine::Vector3 defaultLocalPosition_;
  engine::Vector3 defaultLocalEulerAngles_;
  engine::Vector3 lastLocalPosition_;
  bool watchingPush_ = false;
  int recordsSent_ = 0;
  std::shared_ptr<WSClientSender> wsClientSender_;
  std::shared_ptr<WSClientReceiver> wsClientReceiver_;
  engine::CancellationTokenSource cts_;
};

class TimerSwitch : public SwitchGimmick {
 public:
  using TimerControlType = ExtraOptions::Timer::TimerControlType;
  using TimerType = ExtraOptions::Timer::TimerType;

  void SetControlType(std::string_view text) { controlType_ = ExtraOptions::Timer::ToTimerControlType(text); }
  void SetTimerType(std::string_view text) { timerType_ = ExtraOptions::Timer::ToTimerType(text); }
  void SetTime(float seconds) { time_ = seconds; }
  TimerControlType ControlType() const { return controlType_; }
  TimerType GetTimerType() const { return timerType_; }
  float Time() const { return time_; }

  HV_INJECT(AppService<SwitchGimmickManager>, AppService<TimerService>)
  void Construct(SwitchGimmickManager* switches, TimerService* timer) {
    SwitchGimmick::Construct(switches);
    timer_ = timer;
  }

  // A timer switch has no name and never shares.
  engine::Task<void> Init(std::shared_ptr<WSClientSender> sender, std::shared_ptr<WSClientReceiver> receiver,
                          engine::ReadOnlyReactiveProperty<bool> isCompleteReactiveProperty) override;
  // Drives the world timer; an off from a push or area switch does nothing.
  void ControlGimmick(bool isPlay, bool isSendWS) override;

 private:
  TimerService* timer_ = nullptr;
  TimerControlType controlType_ = TimerControlType::None;
  TimerType timerType_ = TimerType::None;
  float time_ = 0.f;
};

}  // namespace hv
