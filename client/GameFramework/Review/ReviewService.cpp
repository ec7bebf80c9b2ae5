/*
 * Checks the request rules against values kept in the settings, then passes an allowed request to
 * the requester. The request time is written before the wait and the reviewed version after it,
 * only on a true answer.
 */
#include "GameFramework/Review/ReviewService.h"

#include "Base/ApplicationService.h"
#include "Base/Settings/SettingsService.h"
#include "GameFramework/Review/GFReviewSettings.h"

#include "engine/Core/Exception.h"

#include <charconv>
#include <string_view>
#include <utility>

namespace hv {

namespace {

// Integer text with optional surrounding blanks and sign.
std::int32_t ParseVersion(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // std::from_chars accepts a minus but no plus, so a leading plus is dropped first.
  const std::string_view digits = (!text.empty() && text.front() == '+') ? text.substr(1) : text;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Parsing must use up the whole text: "12a" stops at the a and throws, as does a number too
  // large for 32 bits.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throw engine::FormatException("The internal version \"" + std::string(text) + "\" is not an integer.");
  }
  return value;
}

}  // namespace

std::int32_t ReviewService::CurrentInternalVersion(ApplicationService& application) {
  const std::string version = application.GetCurrentInternalVersion();
  if (version.empty()) return 0;
  return ParseVersion(version);
}

std::int64_t ReviewService::NowSeconds() const {
  const engine::DateTime now = LocalNow();
  return now.UnixSeconds() + now.OffsetSeconds();
}

bool ReviewService::CanRequest() {
  if (!rules_->Enabled.value_or(true)) return false;
  auto* settings = settings_;
  const std::int64_t last = settings->GetInt(SettingsKey::LatestReviewRequestTime, 0);
  // Exactly 3600 seconds after the last request is still refused; 3601 passes. With nothing
  // stored, last is 0 and the difference is huge.
  if (NowSeconds() - last <= rules_->IntervalSec.value_or(0)) return false;
  // With 120 reviewed, 120 is refused and 121 passes. An empty version counts as 0 and cannot pass
  // while none is stored.
  return CurrentInternalVersion(*application_) > settings->GetInt(SettingsKey::LatestReviewedVersion, 0);
}

engine::Task<void> ReviewService::RequestAsync(std::shared_ptr<GFIReviewRequester> requester) {
  if (!requester || !CanRequest()) co_return;
  auto* application = application_;
  auto* settings = settings_;
  // Also makes a second call within the interval fail CanRequest while the first still waits.
  settings->SetInt(SettingsKey::LatestReviewRequestTime, static_cast<std::int32_t>(NowSeconds()));
  requester->SetAppIconTextureAddress(AppIconTextureAddress);
  // Nothing of this service is read after the wait: it may be replaced meanwhile. The
  // application and settings services live for the run.
  auto request = requester->RequestAsync();
  const bool reviewed = co_await request;
  if (reviewed) settings->SetInt(SettingsKey::LatestReviewedVersion, CurrentInternalVersion(*application));
}

engine::Task<void> ReviewService::RequestReviewIfNeeded(std::shared_ptr<GFIReviewRequester> requester) {
  auto request = RequestAsync(std::move(requester));
  co_await request;
}

}  // namespace hv
