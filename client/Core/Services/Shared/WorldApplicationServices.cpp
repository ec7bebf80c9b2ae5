#include "Core/Services/Shared/WorldApplicationServices.h"

#include "GameFramework/GFDialogService.h"

namespace hv::core {

ReviewRequester::ReviewRequester(DeferredAppService<GFDialogService> dialogs)
    : request_([dialogs] { return dialogs->ShowReviewDialogIfPossible(); }) {}

engine::Task<void> ReviewRequester::ShowReviewDialog() {
  if (isAlreadyShowReviewRequest_) co_return;
  // Set before asking, so that neither a refusal nor a failure asks again this run.
  isAlreadyShowReviewRequest_ = true;
  engine::Task<void> asking = request_();
  co_await asking;
}

}  // namespace hv::core
