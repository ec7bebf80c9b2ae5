/*
 * Answers typed reads of remote configuration by key and turns stage-order texts into integer
 * lists. Reads by key go through Config(), where local overrides count, while the fetch and the
 * two change streams go to the primary source directly. An override therefore changes what a read
 * returns but sends nothing on a stream. Services are looked up again on each call, so no pointer
 * to them is kept here.
 */
#include "GameFramework/GFRemoteConfigService.h"

#include "RemoteConfig/AnalyticsRemoteConfigService.h"
#include "RemoteConfig/ConfigValue.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"
#include "RemoteConfig/RemoteConfigService.h"
#include "RemoteConfig/RemoteConfigSettings.h"

#include "engine/Core/Exception.h"
#include "engine/Reactive/Operators.h"


namespace hv {

namespace {
using CoreKeys = RemoteConfigSettings::HVCore::Keys;
using AppKeys = RemoteConfigSettings::App::Keys;

template <class T>
T& Require() {
  return *ServiceLocator::Get<T>();
}
}  // namespace

RemoteConfigService& GFRemoteConfigService::Config() { return Require<RemoteConfigService>(); }
PrimaryRemoteConfigService& GFRemoteConfigService::Primary() { return Require<PrimaryRemoteConfigService>(); }
AnalyticsRemoteConfigService& GFRemoteConfigService::Analytics() { return Require<AnalyticsRemoteConfigService>(); }

void GFRemoteConfigService::Initialize() { Config().Initialize(); }

// The caller gets no task to await: what the fetch brings shows up in later reads and on the two
// streams below.
void GFRemoteConfigService::Fetch() { Primary().FetchAsync().Forget(); }

std::string GFRemoteConfigService::GetAppMinVersion() { return Config().GetString(AppMinVersionKey); }
int32_t GFRemoteConfigService::GetPrimaryABTestId() { return Config().GetInt(CoreKeys::FBAbTestId); }
bool GFRemoteConfigService::GetRemoteDataFlag() { return Config().GetBool(CoreKeys::GARemoteFlag); }
int32_t GFRemoteConfigService::GetInterstitialIntervalSec() { return Config().GetInt(CoreKeys::AdInterval); }
int32_t GFRemoteConfigService::GetInterstitialIntervalSecAfterRewarded() {
  return Config().GetInt(CoreKeys::AdIntervalRV);
}
bool GFRemoteConfigService::IsBlockOfflinePlay() { return Config().GetBool(CoreKeys::BlockOffline); }
int32_t GFRemoteConfigService::GetTutorialNum() { return Config().GetInt(CoreKeys::TutorialNum); }
int32_t GFRemoteConfigService::GetReviewNeedsCompleteNum() { return Config().GetInt(CoreKeys::ReviewNum); }
bool GFRemoteConfigService::GetTestBool() { return Config().GetBool(AppKeys::TestBool); }
int32_t GFRemoteConfigService::GetTestInt() { return Config().GetInt(AppKeys::TestInt); }
std::string GFRemoteConfigService::GetTestString() { return Config().GetString(AppKeys::TestString); }
// The one read that goes past Config(), straight to the analytics source.
std::string GFRemoteConfigService::GetAnalyticsABTestId() { return Analytics().GetABTestId(); }

std::vector<int32_t> GFRemoteConfigService::ParseStageOrders(const std::string& text) {
  if (text.size() < 2) {
    throw engine::ArgumentOutOfRangeException("The stage order \"" + text + "\" is shorter than its brackets.");
  }
  // "[5, 6]" becomes "5, 6", split into "5" and " 6". "[]" becomes an empty text, which still
  // yields one empty piece for ParseInt to reject, so it is an error and not an empty list.
  const std::string inner = text.substr(1, text.size() - 2);
  std::vector<int32_t> orders;
  size_t start = 0;
  while (true) {
    const size_t comma = inner.find(',', start);
    // For the last piece comma is npos, so the count exceeds what is left and substr cuts it at
    // the end of the text. After a trailing comma start equals the size, which substr allows, and
    // the piece is empty.
    orders.push_back(ConfigValue::ParseInt(std::string_view(inner).substr(start, comma - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return orders;
}

std::vector<int32_t> GFRemoteConfigService::ReadOrders(const char* idKey, const char* const (&keys)[5]) {
  const int32_t n = Config().GetInt(idKey);
  // Slot 0 doubles as the fallback: 3 picks keys[3], while 0, -1 and 5 pick keys[0], so the index
  // stays inside the array.
  const char* key = (n >= 1 && n <= 4) ? keys[n] : keys[0];
  return ParseStageOrders(Config().GetString(key));
}

std::vector<int32_t> GFRemoteConfigService::GetStageOrders() {
  static constexpr const char* kKeys[5] = {AppKeys::StageOrder0, AppKeys::StageOrder1, AppKeys::StageOrder2,
                                           AppKeys::StageOrder3, AppKeys::StageOrder4};
  return ReadOrders(AppKeys::StageOrderId, kKeys);
}

std::vector<int32_t> GFRemoteConfigService::GetSpecialStageOrders() {
  static constexpr const char* kKeys[5] = {AppKeys::SStageOrder0, AppKeys::SStageOrder1, AppKeys::SStageOrder2,
                                           AppKeys::SStageOrder3, AppKeys::SStageOrder4};
  return ReadOrders(AppKeys::SStageOrderId, kKeys);
}

engine::Observable<std::string> GFRemoteConfigService::OnAppMinVersionChangedAsObservable() {
  return Primary()
      .OnFetchedAsObservable()
      .Where([](const PrimaryRemoteConfigParameter& p) { return p.Key() == AppMinVersionKey; })
      .Select([](const PrimaryRemoteConfigParameter& p) { return p.Value().StringValue(); });
}

engine::Observable<int32_t> GFRemoteConfigService::OnABTestIdChangedAsObservable() {
  // The fetched value is a 64-bit number narrowed to its low 32 bits: 4294967298, which is 2^32 +
  // 2, arrives as 2.
  return Primary()
      .OnFetchedAsObservable()
      .Where([](const PrimaryRemoteConfigParameter& p) { return p.Key() == CoreKeys::FBAbTestId; })
      .Select([](const PrimaryRemoteConfigParameter& p) { return static_cast<int32_t>(p.Value().LongValue()); });
}

}  // namespace hv
