#include "Core/World/Gimmick/Text/StandToOpenDialogGimmick.h"

#include "View/UI/DialogService.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

void StandToOpenDialogGimmick::ProcessStayAction(ICharacterActor&) {
  const DefaultDialogLoader* loader = dialogs_->DialogLoaderAsDefault();
  const bool anyDialogOpen = loader && !loader->CurrentDisplayedDialogList().empty();
  if (isShown_ || anyDialogOpen) return;
  stayTime_ += static_cast<float>(engine::Time::fixedDeltaTime());
  if (stayTime_ < kStaySeconds) return;
  stayTime_ = 0.f;
  // Set before loading starts, so later steps of this stay open no second dialog.
  isShown_ = true;
  OpenDialog().Forget();
}

void StandToOpenDialogGimmick::ProcessExitAction(ICharacterActor&) {
  isShown_ = false;
  stayTime_ = 0.f;
}

}  // namespace hv
