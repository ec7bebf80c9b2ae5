/*
 * Loads the kunai game for a world whose rules name it, once its area is built. The wait comes
 * first because the start line is looked up among the area's objects. A missing rule ends the
 * attempt silently, while a rule without a start line logs a warning.
 */
#include "Core/Games/Kunai/KunaiGameStage.h"

#include "Core/Games/Kunai/KunaiGameModel.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"

namespace hv {

std::optional<CustomRuleData> KunaiGameStage::KunaiRuleOf(const std::vector<proto::CustomRule>& rules) {
  for (const proto::CustomRule& rule : rules) {
    const proto::CustomRuleData& data = rule.data();
    // The first rule with the kunai id wins and later ones are ignored. An interval of 0 is copied
    // as it is; the session's Setup turns it into 30 s.
    if (data.gameid() != CustomRuleData::GameID_Kunai) continue;
    CustomRuleData kunai;
    kunai.game_id = std::string(CustomRuleData::GameID_Kunai);
    kunai.is_stage_random = data.is_stage_random();
    kunai.interval_sec = data.interval_sec();
    kunai.stage_pool_count = data.stage_pool_count();
    kunai.stage_wave_count = data.stage_wave_count();
    kunai.bullet_shoot_distance = data.bullet_shoot_distance();
    return kunai;
  }
  return std::nullopt;
}

void KunaiGameStage::OnStart() { CreateWhenBuilt().Forget(); }

engine::Task<void> KunaiGameStage::CreateWhenBuilt() {
  engine::Ref<AreaImporter> importer = importer_;
  auto built = engine::WaitUntil([importer] { return importer.Get() == nullptr || importer->IsComplete(); }, DestroyToken());
  co_await built;
  // Host and importer may have gone during the wait, so both are tested after it.
  CustomGameHandler* host = host_.Get();
  if (host == nullptr || importer.Get() == nullptr) co_return;
  std::optional<CustomRuleData> rule = KunaiRuleOf(CustomRuleUtility::GetCustomRule());
  if (!rule) co_return;
  if (engine::SceneManager::Instance().FindObjectByName(KunaiGameModel::StartLineObjectName) == nullptr) {
    engine::Debug::LogWarning("kunai game: the world names the game but has no {}", KunaiGameModel::StartLineObjectName);
    co_return;
  }
  created_ = true;
  auto load = host->LoadCustomGameAsync(std::move(*rule));
  co_await load;
}

}  // namespace hv
