#pragma once
// GFRemoteConfigService: the game framework's facade over remote configuration: one
// typed read per configuration key, the one fetch of the primary source per launch,
// and the streams that fetch feeds. GFIRemoteConfigService is bound to it
// (BindGameFrameworkServices); the app-update check and the dialogs reach it there.
//
//   auto* config = hv::ServiceLocator::Get<hv::GFRemoteConfigService>();
//   config->Initialize();
//   config->Fetch();                      // not awaited
//   bool blocked = config->IsBlockOfflinePlay();
//
// Main thread only; holds no state of its own.

#include "Base/ServiceLocator.h"
#include "GameFramework/GFIRemoteConfigService.h"

#include "engine/Reactive/Observable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace hv {

class RemoteConfigService;
class PrimaryRemoteConfigService;
class AnalyticsRemoteConfigService;

class GFRemoteConfigService : public BehaviourService<GFRemoteConfigService>, public GFIRemoteConfigService {
 public:
  static constexpr const char* IgnoredAppMinVersion = "0";
  static constexpr const char* AppMinVersionKey = "MinVersionAnd";

  /* SET-UP */
  void Initialize();
  // Starts the primary fetch without waiting; its failure goes to the unobserved-error
  // handler.
  void Fetch();

  /* READS */
  std::string GetAppMinVersion() override;
  int32_t GetPrimaryABTestId();
  bool GetRemoteDataFlag();
  int32_t GetInterstitialIntervalSec();
  int32_t GetInterstitialIntervalSecAfterRewarded();
  bool IsBlockOfflinePlay() override;
  int32_t GetTutorialNum();
  int32_t GetReviewNeedsCompleteNum();
  bool GetTestBool();
  int32_t GetTestInt();
  std::string GetTestString();
  std::string GetAnalyticsABTestId();
  // The list that "StageOrderId" selects ("StageOrder1" to "StageOrder4", else
  // "StageOrder0"), its brackets dropped and its pieces read as integers.
  std::vector<int32_t> GetStageOrders();
  std::vector<int32_t> GetSpecialStageOrders();

  /* STREAMS: from the primary fetch, replayed, never completing */
  engine::Observable<std::string> OnAppMinVersionChangedAsObservable() override;
  engine::Observable<int32_t> OnABTestIdChangedAsObservable();

  // Parses "[a, b, c]": the first and last characters are dropped whatever they
  // are. Throws engine::ArgumentException for fewer than two characters and
  // engine::FormatException / OverflowException for a piece that is no integer.
  static std::vector<int32_t> ParseStageOrders(const std::string& text);

 private:
  static RemoteConfigService& Config();
  static PrimaryRemoteConfigService& Primary();
  static AnalyticsRemoteConfigService& Analytics();
  static std::vector<int32_t> ReadOrders(const char* idKey, const char* const (&keys)[5]);
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::GFRemoteConfigService, "Halvern.GameFramework.GFRemoteConfigService", "GFRemoteConfigService")
