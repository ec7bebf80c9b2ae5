/*
 * Builds two debug menu pages, one of commands and one of emote animations, and turns clicks on
 * their entries into event streams. AddDebugMenu does the setup: it makes the pages and hands them
 * to the menu service, with handlers that push into the subjects held here. Other code subscribes
 * through OnClick and OnClickAnimationTest and does the actual work.
 */
#include "App/Debug/WorldDebugService.h"

#include "Base/DebugMenu/DebugMenu.h"
#include "Base/DebugMenu/DebugMenuService.h"

#include <utility>

namespace hv::world {

namespace {
// The emote types in ascending order of their values, "Null" left out.
constexpr const char* EmoteNames[] = {"Good",     "Yell",    "Applause", "Surprise",      "Question",
                                      "Sleep",    "Wave_1",  "Apology_1", "Sit1",         "SitCross",
                                      "Boxing",   "Excited", "Look_Distance", "V_Sign",   "Peace",
                                      "DoublePeace_2", "Dance2", "Dance3", "Dance5",      "Dance7",
                                      "Dance8"};
}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. The map
// iterates by enum value, which sets the order of the menu entries whatever the order written
// here; a type without a label gets no entry.
const std::map<DebugMenuType, std::string>& DebugService::DebugMenuNames() {
  static const std::map<DebugMenuType, std::string> names = {
      {DebugMenuType::ClearAvatarCache, "アバター関連のキャッシュを削除"},
      {DebugMenuType::ClearBuildingCache, "建物のキャッシュを削除"},
      {DebugMenuType::DisableDebugUI, "デバック用UIを表示/非表示"},
      {DebugMenuType::ClearFirstPlayFlag, "初回プレイフラグを削除"},
      {DebugMenuType::ClearUserID, "ユーザー名を削除"},
      {DebugMenuType::ClearAllCache, "キャッシュを全て削除"},
      {DebugMenuType::DisableDitherObjects, "ディザー効果オブジェクトを表示/非表示"},
      {DebugMenuType::ChageColliderObjectColors, "当たり判定があるオブジェクトを色表示"},
      {DebugMenuType::BaseTransparent, "ベースUIを透過"},
      {DebugMenuType::NamePlateTransparent, "ネームプレートを透過"},
      {DebugMenuType::DrawingStatisticsTransparent, "描画統計情報を透過"},
      {DebugMenuType::SwitchGhostMode, "ゴーストモードの切り替え"},
      {DebugMenuType::DeployRozaraziMecha1, "Rozarazi メカ1号 を召喚"},
      {DebugMenuType::DeployRozaraziMecha2, "Rozarazi メカ2号 を召喚"},
      {DebugMenuType::AgoraRecordingDevice, "RecordingDeviceをログに出力"},
      {DebugMenuType::SwitchVRGhostMode, "VRゴーストモードの切り替え"},
  };
  return names;
}

DebugService::DebugService(DeferredAppService<DebugMenuService> menu) : menu_(menu) {}

engine::Observable<engine::Unit> DebugService::OnClick(DebugMenuType type) const {
  return debugMenuSubjects_.at(static_cast<size_t>(type)).AsObservable();
}

// The index is the emote's place in EmoteNames, 0 for "Good". A negative one turns into a huge
// size_t through the cast, and at() rejects it like any other index out of range.
engine::Observable<engine::Unit> DebugService::OnClickAnimationTest(int index) const {
  return onClickAnimationTests_.at(static_cast<size_t>(index)).AsObservable();
}

// Subscribers to the general stream hear of the click, with its type, before those of the single
// type.
void DebugService::Click(DebugMenuType type) {
  onClickedDebugMenu_.OnNext(type);
  debugMenuSubjects_.at(static_cast<size_t>(type)).OnNext(engine::Unit{});
}

void DebugService::AddDebugMenu() {
  std::vector<DebugMenu::ItemPtr> items;
  for (const auto& [type, label] : DebugMenuNames()) {
    // The handler keeps its own copy of the type but refers to the service through this, so the
    // service must outlive the menu entries.
    items.push_back(std::make_shared<DebugMenu::Item>(label, std::function<void()>([this, t = type] { Click(t); }),
                                                      false));
  }
  pages_.clear();
  pages_.push_back(DebugMenu(OvraPageName, std::move(items)));
  menu_->AddDebugMenu(pages_.back());
  // Fills the name list that AddAnimationType reads, so it has to come first; with an empty list
  // the animation page would have no entries.
  AddTypeNameList();
  AddAnimationType();
}

void DebugService::AddTypeNameList() {
  animationNameList_.assign(std::begin(EmoteNames), std::end(EmoteNames));
}

void DebugService::AddAnimationType() {
  std::vector<DebugMenu::ItemPtr> items;
  debugMenuAnimationList_.clear();
  // Stops at the shorter of the two lists, so each entry has both a subject and a name.
  for (size_t i = 0; i < onClickAnimationTests_.size() && i < animationNameList_.size(); ++i) {
    debugMenuAnimationList_.push_back(animationNameList_[i]);
    // i is captured by value, tying each entry to its own subject: "Wave_1", at index 6, fires
    // what OnClickAnimationTest(6) returns.
    items.push_back(std::make_shared<DebugMenu::Item>(
        animationNameList_[i], std::function<void()>([this, i] { onClickAnimationTests_[i].OnNext(engine::Unit{}); }),
        false));
  }
  pages_.push_back(DebugMenu(AnimationPageName, std::move(items)));
  menu_->AddDebugMenu(pages_.back());
}

}  // namespace hv::world
