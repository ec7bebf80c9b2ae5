#include "GameFramework/GFIAppUpdateService.h"

#include "Base/ApplicationService.h"

#include "engine/App/Application.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

#include <charconv>
#include <optional>

namespace hv {
namespace {

std::optional<int> ParseInt(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

GFIAppUpdateService& GFIAppUpdateService::Current() {
  if (auto* service = ServiceLocator::Get<GFIAppUpdateService>()) return *service;
  auto* standIn = new GFAppUpdateServiceStandIn();
  ServiceLocator::Add<GFIAppUpdateService>(standIn);
  return *standIn;
}

GFAppUpdateServiceStandIn::~GFAppUpdateServiceStandIn() { lifetime_.Cancel(); }

bool GFAppUpdateServiceStandIn::IsUpdateRequired(const std::string& internalVersion, const std::string& minVersion) {
  if (internalVersion.empty() || minVersion.empty()) return false;
  const auto internal = ParseInt(internalVersion);
  if (!internal) throw engine::FormatException("The app's internal version '" + internalVersion + "' is no integer.");
  const auto minimum = ParseInt(minVersion);
  if (!minimum) {
    engine::Debug::LogWarning("The minimum app version '{}' is no integer; no update is required.", minVersion);
    return false;
  }
  return *internal > 0 && *minimum > 0 && *internal < *minimum;
}

engine::Task<bool> GFAppUpdateServiceStandIn::TryUpdateAsync(std::string minVersion, engine::CancellationToken ct) {
  if (ct.IsCancellationRequested()) co_return false;
  const std::string internalVersion = ServiceLocator::Get<ApplicationService>()->GetCurrentInternalVersion();
  if (!IsUpdateRequired(internalVersion, minVersion)) co_return false;
  // No update dialog exists on this platform yet: the requirement is only logged.
  engine::Debug::LogWarning("An update of the app from version {} to {} is required.", internalVersion, minVersion);
  auto linked = engine::CancellationTokenSource::CreateLinkedTokenSource(ct, lifetime_.Token());
  const engine::CancellationToken token = linked.Token();
  auto pause = engine::DelaySeconds(1.0, token);
  co_await pause;
  if (appQuitIfUpdateRequired_) engine::Application::Instance().Quit();
  if (waitForeverIfUpdateRequired_) {
    auto forever = engine::WaitUntil([] { return false; }, token);
    co_await forever;
  }
  co_return false;
}

}  // namespace hv
