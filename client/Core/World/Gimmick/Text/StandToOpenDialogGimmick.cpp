#include "Core/World/Gimmick/Text/StandToOpenDialogGimmick.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DialogService.h"

#include "engine/Core/FrameLoop.h"

namespace hv {

namespace {
bool AnyDialogOpen() {
  const DefaultDialogLoader* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault();
  return loader && !loader->CurrentDisplayedDialogList().empty();
}
}  // namespace

void StandToOpenDialogGimmick::ProcessStayAction(ICharacterActor&) {
  if (isShown_ || AnyDialogOpen()) return;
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
