#pragma once
// QKBattleService: the fortress game's battle entry. It hears the BattleActionMessage
// a battle page publishes and takes a "start" as the request to fight stage `stageId`
// of `stageGroupId` (other actions are ignored), and it keeps whether the player's
// castle stands, as the fortress presenter last saw it.
//
//   auto* battle = hv::ServiceLocator::Get<hv::QKBattleService>();
//   battle->OnBattleStartRequested().Subscribe([](const auto& stage) { ... }).AddTo(this);
//   bool alive = battle->IsCastleAlive();
//
// The service listens from its creation (the first Get) until the locator drops it.
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include <cstdint>
#include <optional>

namespace hv {

struct BattleActionMessage;

class QKBattleService final : public Service<QKBattleService> {
 public:
  struct Stage {
    std::int32_t stageGroupId = 0;
    std::int32_t stageId = 0;
    bool playBGM = true;
    bool operator==(const Stage&) const = default;
  };

  QKBattleService();
  ~QKBattleService() override;

  // True until the fortress presenter sees the player's own castle broken.
  bool IsCastleAlive() const { return castleAlive_; }
  void SetCastleAlive(bool alive) { castleAlive_ = alive; }

  // The stage of the latest "start"; none before one.
  const std::optional<Stage>& RequestedStage() const { return requested_; }
  engine::Observable<Stage> OnBattleStartRequested() const { return startRequested_.AsObservable(); }

  void Receive(const BattleActionMessage& message);

 private:
  bool castleAlive_ = true;
  std::optional<Stage> requested_;
  engine::Subject<Stage> startRequested_;
  engine::Disposable listening_;
};

}  // namespace hv
