#pragma once
// PlayStoreService: whether the store's in-app review can be shown on this OS
// version, and showing it; the review flow of the game framework calls it.

#include "Base/DeviceService.h"
#include "Base/Native/PlayStoreServiceImpl.h"
#include "Base/ServiceLocator.h"

#include <memory>
#include <optional>
#include <string_view>

namespace hv {

class PlayStoreService : public Service<PlayStoreService> {
 public:
  static constexpr float NativeRviewSupportedMinIosVersion = 5.f;

  using Dependencies = engine::Deps<AppService<DeviceService>>;
  explicit PlayStoreService(DeviceService* device);
  PlayStoreService(DeviceService* device, std::shared_ptr<PlayStoreServiceImpl> reviewManager);

  // True when the device's OS version reads as one decimal number of at least 5.
  bool IsSupportedStoreReview();
  // Starts the review without waiting: launched only when the request had no error;
  // a failure on the way goes to the unobserved-exception report.
  void RequestStoreReview();

  // "13" → 13, "4.4" → 4.4; "13.1.2", "" or "abc" → none.
  static std::optional<double> ParseVersionNumber(std::string_view text);

 private:
  static engine::Task<void> ReviewAsync(std::shared_ptr<PlayStoreServiceImpl> reviewManager);
  DeviceService* device_;
  std::shared_ptr<PlayStoreServiceImpl> reviewManager_;
};

}  // namespace hv
