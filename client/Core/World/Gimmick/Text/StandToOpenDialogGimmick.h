#pragma once
// StandToOpenDialogGimmick: the stay rule the dialog gimmicks share. A character that
// stands 0.5 s on the node opens the gimmick's dialog once per stay; while any dialog
// is open nothing happens and no stay time gathers; leaving starts over. Injected by
// the gimmick importer's scope. Main thread only.

#include "Core/World/Gimmick/Contracts/CharacterDetector.h"
#include "Core/World/Gimmick/Contracts/IGimmick.h"

#include "Base/AppService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"

namespace hv {

class StandToOpenDialogGimmick : public CharacterDetector, public IGimmick, public engine::Injectable {
 public:
  static constexpr float kStaySeconds = 0.5f;

  StandToOpenDialogGimmick() = default;
  StandToOpenDialogGimmick(const StandToOpenDialogGimmick& other) : CharacterDetector(other), dialogs_(other.dialogs_) {}

  HV_INJECT(AppService<DialogService>)
  void Construct(DialogService* dialogs) { dialogs_ = dialogs; }

  engine::Transform& Owner() override { return transform(); }
  float StayTime() const { return stayTime_; }
  bool IsShown() const { return isShown_; }

 protected:
  void ProcessStayAction(ICharacterActor& actor) override;
  void ProcessExitAction(ICharacterActor& actor) override;
  // Loads, sets up and shows the dialog; bound to this component.
  virtual engine::Task<void> OpenDialog() = 0;
  DialogService& Dialogs() const { return *dialogs_; }

 private:
  DialogService* dialogs_ = nullptr;
  float stayTime_ = 0.f;
  bool isShown_ = false;
};

}  // namespace hv
