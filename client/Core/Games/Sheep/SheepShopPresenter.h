#pragma once
// SheepShopPresenter: the sheep shop's conveyor. Every IntervalSeconds of server time a
// shop sheep leaves the "start" marker and rides to the "end" marker at Speed m/s;
// touching it offers it for sale (OnBuySheepAsObservable). Which colour leaves at which
// moment follows from the room's seed and the server clock, so every player of the
// room sees the same conveyor. Finished and bought sheep go back to a pool by colour.
//
//   shop->SetSheepMaker(maker);
//   shop->Setup(gimmicks, seed, [] { return ServerNowMs(); });   // throws without both markers
//   shop->OnBuySheepAsObservable().Subscribe([&](hv::SheepController* s) { … shop->ReturnSheep(s); });
//
// Main thread only.

#include "Core/Records/MasterAssets/SheepType.h"
#include "Core/Games/Sheep/SheepController.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace hv {

class SheepShopPresenter : public engine::Behaviour {
 public:
  static constexpr size_t MaxSheepCount = 100;
  static constexpr float Speed = 3.0f;
  static constexpr int64_t IntervalMs = 3000;
  static constexpr std::string_view BadSetupMessage = "SheepShopの設定が不正です";

  // Makes a sheep of `type` as a child of `parent`; none when the type has no template.
  using SheepMaker = std::function<SheepController*(SheepType type, engine::SceneObject& parent)>;

  void SetSheepMaker(SheepMaker maker) { maker_ = std::move(maker); }
  // Takes the conveyor's markers and starts it. `seed`: the room's, the same for all its
  // players; `serverNowMs`: the server clock.
  // The markers come from the world's gimmicks, handed in by the game's presenter.
  void Setup(GimmickService* gimmicks, uint32_t seed, std::function<int64_t()> serverNowMs);

  engine::Observable<SheepController*> OnBuySheepAsObservable() const { return onBuySheepSubject.AsObservable(); }
  // Ends a shop sheep's ride and pools it; a sheep already back does nothing.
  void ReturnSheep(SheepController* sheep);

  // The colour of the conveyor's sheep number `index` in a room of `seed`.
  static SheepType TypeAt(uint32_t seed, int64_t index);
  // The shop sheep riding now.
  std::vector<SheepController*> ActiveSheep() const;
  size_t PooledCount() const;

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  struct Ride {
    engine::Ref<SheepController> sheep;
    std::shared_ptr<engine::Tween> tween;
  };

  SheepController* Take(SheepType type);
  void Launch(int64_t index);
  // Out of the ride and into the pool; a completing ride's tween ends by itself.
  void Finish(SheepController* sheep, bool killRide);

  SheepMaker maker_;
  engine::Ref<engine::SceneObject> startPoint;
  engine::Ref<engine::SceneObject> endPoint;
  uint32_t seed_ = 0;
  std::function<int64_t()> serverNowMs_;
  int64_t lastIndex_ = -1;
  bool running_ = false;
  std::vector<Ride> rides_;
  std::map<SheepType, std::vector<engine::Ref<SheepController>>> pool_;
  engine::Subject<SheepController*> onBuySheepSubject;
};

}  // namespace hv
