/*
 * Decides from the device's OS version whether a store review can be asked for, and runs the
 * review in two awaited steps: request the flow, then launch it with the info received.
 */
#include "Base/Native/PlayStoreService.h"

#include "Base/DeviceService.h"

#include <charconv>
#include <optional>
#include <utility>

namespace hv {

PlayStoreService::PlayStoreService(DeviceService* device)
    : PlayStoreService(device, std::make_shared<PlayStoreServiceImplDesktop>()) {}
// The device is not owned and is read on each support check, so it must outlive this service.
PlayStoreService::PlayStoreService(DeviceService* device, std::shared_ptr<PlayStoreServiceImpl> reviewManager)
    : device_(device), reviewManager_(std::move(reviewManager)) {}

std::optional<double> PlayStoreService::ParseVersionNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // from_chars takes no leading plus sign, so it is dropped here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // The number must use up the whole text: "14.2" gives 14.2, but "14.2.1" stops at the second dot
  // and gives none, which the support check treats as unsupported.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool PlayStoreService::IsSupportedStoreReview() {
  const auto version = ParseVersionNumber(device_->GetOSVersion());
  return version && *version >= NativeRviewSupportedMinIosVersion;
}

void PlayStoreService::RequestStoreReview() { ReviewAsync(reviewManager_).Forget(); }

// Holds the review manager itself, so replacing the service mid-flow is harmless.
engine::Task<void> PlayStoreService::ReviewAsync(std::shared_ptr<PlayStoreServiceImpl> reviewManager) {
  auto requesting = reviewManager->RequestReviewFlow();
  const ReviewFlowRequest request = co_await requesting;
  // The info is used only after a request without error; otherwise the flow ends here and the
  // caller is not told.
  if (request.error != ReviewErrorCode::NoError) co_return;
  auto launching = reviewManager->LaunchReviewFlow(request.info);
  co_await launching;
}

}  // namespace hv
