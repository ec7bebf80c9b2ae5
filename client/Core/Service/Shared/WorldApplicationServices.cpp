#include "Core/Service/Shared/WorldApplicationServices.h"

#include "Base/ServiceLocator.h"
#include "GameFramework/GFDialogService.h"

namespace hv::core {

namespace {

bool isAlreadyShowReviewRequest = false;
std::function<engine::Task<void>()> requestForTesting;

}  // namespace

engine::Task<void> ReviewRequester::ShowReviewDialog() {
  if (isAlreadyShowReviewRequest) co_return;
  // Set before asking, so that neither a refusal nor a failure asks again this run.
  isAlreadyShowReviewRequest = true;
  engine::Task<void> asking =
      requestForTesting ? requestForTesting() : ServiceLocator::Get<GFDialogService>()->ShowReviewDialogIfPossible();
  co_await asking;
}

void ReviewRequester::ResetForTesting(std::function<engine::Task<void>()> request) {
  isAlreadyShowReviewRequest = false;
  requestForTesting = std::move(request);
}

}  // namespace hv::core
