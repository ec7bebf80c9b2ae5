/*
 * Picks between the store's flow and the fallback dialog at the time of the request, and turns a
 * true answer from the dialog into a visit to the store page. The caller gets that same answer.
 */
#include "GameFramework/Review/ReviewRequester.h"

#include "Base/ApplicationService.h"
#include "Base/ServiceLocator.h"
#include "GameFramework/Review/GFNativeReviewRequesterImplAndroid.h"
#include "GameFramework/Review/GFReviewDialogPresenter.h"

#include "engine/App/Application.h"

#include <utility>

namespace hv {

ReviewRequester::ReviewRequester() : ReviewRequester(std::make_shared<GFReviewDialogPresenter>()) {}

ReviewRequester::ReviewRequester(std::shared_ptr<GFIReviewDialogPresenter> reviewDialog)
    : NativeReviewRequesterImpl(std::make_shared<GFNativeReviewRequesterImplAndroid>()),
      IconTextureLoader(std::make_shared<GFAppIconTextureLoader>()),
      ReviewDialog(std::move(reviewDialog)) {}

engine::Task<bool> ReviewRequester::RequestAsync() {
  if (NativeReviewRequesterImpl->IsSupportedNativeReviewView()) {
    NativeReviewRequesterImpl->ShowNativeReviewView();
    // With false, ReviewService stores no reviewed version, so the same version can be asked about
    // again after the interval.
    co_return false;
  }
  if (!ReviewDialog) co_return false;
  // Held here, so the wait does not depend on this requester.
  auto dialog = ReviewDialog;
  auto answer = dialog->ShowReviewDialogAsync(IconTextureLoader);
  const bool reviewed = co_await answer;
  // Reads no member after the wait, as this requester may be gone by then.
  if (reviewed) engine::Application::Instance().OpenURL(ServiceLocator::Get<ApplicationService>()->GetReviewStoreUrl());
  co_return reviewed;
}

}  // namespace hv
