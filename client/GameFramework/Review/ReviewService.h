#pragma once
// ReviewService: decides whether the app may ask for a review now, and records each
// request and each review, so the user is not asked too often nor again for a version
// already reviewed.
//
//   auto* reviews = hv::ServiceLocator::Get<hv::ReviewService>();
//   if (reviews->CanRequest()) ...;
//   co_await reviews->RequestAsync(std::make_shared<hv::ReviewRequester>(dialog));
//
// Times are the device's local date and time read as if it were UTC, for storing and
// comparing alike. An internal version that is not an integer fails both calls with a
// format error. Main thread only.

#include "Base/ApplicationService.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "GameFramework/Review/GFReviewSettings.h"
#include "GameFramework/Review/IGFRequester.h"

#include "engine/Async/Task.h"
#include "engine/Text/DateTime.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hv {

class ReviewService : public Service<ReviewService> {
 public:
  using Dependencies =
      engine::Deps<AppService<ApplicationService>, AppService<SettingsService>, AppService<GFReviewSettings>>;
  ReviewService(ApplicationService* application, SettingsService* settings, GFReviewSettings* rules)
      : application_(application), settings_(settings), rules_(rules) {}
  ~ReviewService() override = default;

  // One request through `requester` when the rules allow it. The request time is
  // stored before asking, so a dismissed request counts too.
  virtual engine::Task<void> RequestAsync(std::shared_ptr<GFIReviewRequester> requester);
  // Enabled, the interval passed since the last request, and the current internal
  // version above the last one reviewed.
  virtual bool CanRequest();
  engine::Task<void> RequestReviewIfNeeded(std::shared_ptr<GFIReviewRequester> requester);

  std::string AppIconTextureAddress;
  // The device's local clock; tests set their own.
  std::function<engine::DateTime()> LocalNow = [] { return engine::DateTime::Now(); };

 private:
  std::int64_t NowSeconds() const;
  // An empty text counts as 0.
  static std::int32_t CurrentInternalVersion(ApplicationService& application);

  ApplicationService* application_;
  SettingsService* settings_;
  GFReviewSettings* rules_;
};

}  // namespace hv
