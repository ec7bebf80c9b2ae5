#pragma once
// world::DebugService: the world client's own debug-menu pages ("Ovra" and
// "Animation"), each button turned into a click stream so that the world runtime can
// offer developer actions without knowing the menu. In release builds the menu takes
// no pages, so no stream ever fires.
//
//   auto* debug = hv::ServiceLocator::Get<hv::world::DebugService>();
//   debug->AddDebugMenu();                                   // the "Setup" scene, once
//   debug->OnClickClearUserID().Subscribe([](engine::Unit) { ... });
//
// The streams never complete. Main thread only.

#include "Base/DebugMenu/DebugMenu.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/Debug/ICacheDebugMenuClicks.h"
#include "Core/Services/Debug/IDebugMenuClicks.h"

#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hv {

class DebugMenuService;

enum class DebugMenuType : std::int32_t {
  ClearAvatarCache = 0,
  ClearBuildingCache = 1,
  DisableDebugUI = 2,
  ClearFirstPlayFlag = 3,
  ClearUserID = 4,
  ClearAllCache = 5,
  DisableDitherObjects = 6,
  ChageColliderObjectColors = 7,
  BaseTransparent = 8,
  NamePlateTransparent = 9,
  DrawingStatisticsTransparent = 10,
  SwitchGhostMode = 11,
  DeployRozaraziMecha1 = 12,
  DeployRozaraziMecha2 = 13,
  AgoraRecordingDevice = 14,
  SwitchVRGhostMode = 15,
};

namespace world {

class DebugService final : public Service<DebugService>, public IDebugMenuClicks, public ICacheDebugMenuClicks {
 public:
  static constexpr int MenuTypeCount = 16;
  static constexpr const char* OvraPageName = "Ovra";
  static constexpr const char* AnimationPageName = "Animation";

  // The menu comes deferred: only a development build makes it.
  using Dependencies = engine::Deps<DeferredAppService<DebugMenuService>>;
  explicit DebugService(DeferredAppService<DebugMenuService> menu);

  static const std::map<DebugMenuType, std::string>& DebugMenuNames();

  engine::Observable<DebugMenuType> OnClickedDebugMenuAsObservable() const { return onClickedDebugMenu_.AsObservable(); }
  engine::Observable<engine::Unit> OnClick(DebugMenuType type) const;
  engine::Observable<engine::Unit> OnClickClearAvatarCache() const override {
    return OnClick(DebugMenuType::ClearAvatarCache);
  }
  engine::Observable<engine::Unit> OnClickClearBuildingCache() const override {
    return OnClick(DebugMenuType::ClearBuildingCache);
  }
  engine::Observable<engine::Unit> OnClickDisableDebugUI() const override { return OnClick(DebugMenuType::DisableDebugUI); }
  engine::Observable<engine::Unit> OnClickSwitchGhostMode() const override {
    return OnClick(DebugMenuType::SwitchGhostMode);
  }
  engine::Observable<engine::Unit> OnClickClearFirstPlayFlag() const override {
    return OnClick(DebugMenuType::ClearFirstPlayFlag);
  }
  engine::Observable<engine::Unit> OnClickClearUserID() const override { return OnClick(DebugMenuType::ClearUserID); }
  engine::Observable<engine::Unit> OnClickClearAllCache() const override { return OnClick(DebugMenuType::ClearAllCache); }
  // The seven "Animation" buttons' streams, index 0 to 6.
  engine::Observable<engine::Unit> OnClickAnimationTest(int index) const;

  // Adds the pages "Ovra" and "Animation".
  void AddDebugMenu();
  const std::vector<std::string>& AnimationNameList() const { return animationNameList_; }
  // The pages as handed to the debug menu.
  const std::vector<DebugMenu>& Pages() const { return pages_; }

  // What a click of the page button of `type` does (also used by the menu's items).
  void Click(DebugMenuType type);

 private:
  DeferredAppService<DebugMenuService> menu_;
  void AddTypeNameList();
  void AddAnimationType();

  engine::Subject<DebugMenuType> onClickedDebugMenu_;
  std::array<engine::Subject<engine::Unit>, MenuTypeCount> debugMenuSubjects_;
  std::array<engine::Subject<engine::Unit>, 7> onClickAnimationTests_;
  std::vector<std::string> animationNameList_;
  std::vector<std::string> debugMenuAnimationList_;
  std::vector<DebugMenu> pages_;
};

}  // namespace world
}  // namespace hv
