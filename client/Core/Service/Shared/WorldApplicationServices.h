#pragma once
// The world client's own application helpers, apart from the framework's classes of
// the same names (hence the namespace):
// - ApplicationService::OpenApplicationSetting: the device's settings page of the app;
//   desktop builds have none, so it does nothing.
// - ReviewRequester::ShowReviewDialog: asks for a store review at most once per run,
//   through the framework's review rules; a refused or failed request is not repeated.
//
//   hv::core::ReviewRequester::ShowReviewDialog().Forget();
//
// Main thread only.

#include "engine/Async/Task.h"

#include <functional>

namespace hv::core {

class ApplicationService {
 public:
  ApplicationService() = delete;
  static void OpenApplicationSetting() {}
};

class ReviewRequester {
 public:
  ReviewRequester() = delete;
  static engine::Task<void> ShowReviewDialog();

  // Tests: a fresh run, and the request in place of the framework's review dialog.
  static void ResetForTesting(std::function<engine::Task<void>()> request = {});
};

}  // namespace hv::core
