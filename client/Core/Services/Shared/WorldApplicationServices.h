#pragma once
// The world client's own application helpers, apart from the framework's classes of
// the same names (hence the namespace):
// - ApplicationService::OpenApplicationSetting: the device's settings page of the app;
//   desktop builds have none, so it does nothing.
// - ReviewRequester::ShowReviewDialog: asks for a store review at most once per run
//   (the service's life), through the framework's review rules; a refused or failed
//   request is not repeated.
//
//   hv::ServiceLocator::Get<hv::core::ReviewRequester>()->ShowReviewDialog().Forget();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include <functional>

namespace hv {
class GFDialogService;
}  // namespace hv

namespace hv::core {

class ApplicationService {
 public:
  ApplicationService() = delete;
  static void OpenApplicationSetting() {}
};

class ReviewRequester : public Service<ReviewRequester> {
 public:
  using Request = std::function<engine::Task<void>()>;
  // Asks through the framework's review dialog, made at the first request.
  using Dependencies = engine::Deps<DeferredAppService<GFDialogService>>;
  explicit ReviewRequester(DeferredAppService<GFDialogService> dialogs);
  explicit ReviewRequester(Request request) : request_(std::move(request)) {}
  engine::Task<void> ShowReviewDialog();

 private:
  Request request_;
  bool isAlreadyShowReviewRequest_ = false;
};

}  // namespace hv::core
