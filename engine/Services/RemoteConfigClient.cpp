#include "engine/Services/RemoteConfigClient.h"

#include "engine/Core/Exception.h"
#include "engine/Text/Unicode.h"
#include "engine/Core/OverflowException.h"
#include "engine/Services/FileRemoteConfig.h"

#include <charconv>
#include <system_error>

namespace engine {

namespace {

template <class T>
T ParseWhole(const std::string& text, const char* what) {
  std::string_view digits = text;
  // from_chars takes no plus sign.
  if (digits.size() > 1 && digits.front() == '+') digits.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec == std::errc::result_out_of_range) throw OverflowException("Value \"" + text + "\" is out of range for " + what);
  if (ec != std::errc() || end != digits.data() + digits.size()) {
    throw FormatException("Value \"" + text + "\" is not " + what);
  }
  return value;
}

std::shared_ptr<IRemoteConfigClient>& PrimarySlot() {
  static std::shared_ptr<IRemoteConfigClient> slot;
  return slot;
}
std::shared_ptr<IAnalyticsRemoteConfig>& AnalyticsSlot() {
  static std::shared_ptr<IAnalyticsRemoteConfig> slot;
  return slot;
}

}  // namespace

bool RemoteConfigValue::BooleanValue() const {
  if (text_.empty() || text_ == "0" || engine::Unicode::EqualsIgnoringAsciiCase(text_, "false")) return false;
  if (text_ == "1" || engine::Unicode::EqualsIgnoringAsciiCase(text_, "true")) return true;
  throw FormatException("Value \"" + text_ + "\" is not a boolean");
}

int64_t RemoteConfigValue::LongValue() const {
  if (text_.empty()) return 0;
  return ParseWhole<int64_t>(text_, "a 64-bit integer");
}

double RemoteConfigValue::DoubleValue() const {
  if (text_.empty()) return 0.0;
  return ParseWhole<double>(text_, "a real number");
}

std::shared_ptr<IRemoteConfigClient> RemoteConfigClients::Primary() {
  auto& slot = PrimarySlot();
  if (!slot) slot = std::make_shared<FileRemoteConfigClient>();
  return slot;
}

void RemoteConfigClients::SetPrimary(std::shared_ptr<IRemoteConfigClient> client) { PrimarySlot() = std::move(client); }

std::shared_ptr<IAnalyticsRemoteConfig> RemoteConfigClients::Analytics() {
  auto& slot = AnalyticsSlot();
  if (!slot) slot = std::make_shared<FileAnalyticsRemoteConfig>();
  return slot;
}

void RemoteConfigClients::SetAnalytics(std::shared_ptr<IAnalyticsRemoteConfig> client) {
  AnalyticsSlot() = std::move(client);
}

}  // namespace engine
