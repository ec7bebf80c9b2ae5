/*
 * Answers typed configuration reads from the analytics client once its configuration is ready, and
 * from the caller's default before that. Each getter passes the default's text to the client as
 * the fallback and parses the returned text with ConfigValue, so a malformed remote text throws
 * instead of yielding the default. OnCreate runs Initialize, which also adds the debug page.
 */
#include "RemoteConfig/AnalyticsRemoteConfigService.h"

#include "Base/DebugMenu/DebugMenuService.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/Ref.h"
#include "engine/Services/RemoteConfigClient.h"

namespace hv {

void AnalyticsRemoteConfigService::Initialize() {
  // A second call adds no second page and leaves a flag that SetUseRemoteData(false) has cleared
  // as it is.
  if (isInitialized_) return;
  AddDebugMenu();
  isInitialized_ = true;
  useRemoteData_ = true;
}

bool AnalyticsRemoteConfigService::IsRemoteDataReady() const {
  return useRemoteData_ && engine::RemoteConfigClients::Analytics()->IsRemoteConfigReady();
}

bool AnalyticsRemoteConfigService::GetBool(const std::string& key, const ConfigValue& defaultValue) {
  if (!IsRemoteDataReady()) return defaultValue.AsBool();
  // A true default travels as "True", which ParseBool reads back because it ignores case.
  const auto text = engine::RemoteConfigClients::Analytics()->GetValue(key, defaultValue.AsText());
  return text ? ConfigValue::ParseBool(*text) : false;
}

int32_t AnalyticsRemoteConfigService::GetInt(const std::string& key, const ConfigValue& defaultValue) {
  if (!IsRemoteDataReady()) return defaultValue.AsInt();
  const auto text = engine::RemoteConfigClients::Analytics()->GetValue(key, defaultValue.AsText());
  return text ? ConfigValue::ParseInt(*text) : 0;
}

std::string AnalyticsRemoteConfigService::GetString(const std::string& key, const ConfigValue& defaultValue) {
  if (!IsRemoteDataReady()) return defaultValue.AsText();
  return engine::RemoteConfigClients::Analytics()->GetValue(key, defaultValue.AsText()).value_or(std::string());
}

std::string AnalyticsRemoteConfigService::GetABTestId() const {
  const auto analytics = engine::RemoteConfigClients::Analytics();
  const auto id = analytics->GetABTestingId();
  const auto variant = analytics->GetABTestingVariantId();
  // Both parts are required: "7" and "2" give "7_2", while "7" without a variant gives the empty
  // text.
  if (!id || id->empty() || !variant || variant->empty()) return {};
  return *id + "_" + *variant;
}

std::string AnalyticsRemoteConfigService::DebugMenuName() {
  return "[Package] " + engine::RemoteConfigClients::Analytics()->ProductName() + " RemoteConfig";
}

void AnalyticsRemoteConfigService::AddDebugMenu() {
  // Returning before debugMenu_.Get() keeps a release build from resolving the deferred menu
  // service.
  if (!engine::Debug::isDebugBuild()) return;
  auto* menu = debugMenu_.Get();
  // The page may outlive the service: a tap then shows nothing.
  auto show = std::make_shared<DebugMenu::Item>(
      ABTestEntryName,
      // The menu holds the page, so the page may hold the menu.
      [menu, self = engine::Ref<AnalyticsRemoteConfigService>(this)](DebugMenu::Item&) {
        if (self) menu->ShowDebugMessage(self->GetABTestId());
      },
      false);
  menu->AddDebugMenu(DebugMenu(DebugMenuName(), {show}));
}

}  // namespace hv
