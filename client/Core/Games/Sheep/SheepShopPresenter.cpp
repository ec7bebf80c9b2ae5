/*
 * Runs the belt from server time. OnUpdate turns the clock into an interval number, Launch derives
 * that interval's colour, gets a sheep from Take and starts its ride, and Finish moves the sheep
 * from rides_ to pool_, whether the ride completed or ReturnSheep cut it short. Nothing launches
 * until Setup has found both markers, and the maker is asked only when the colour's pool has no
 * live sheep.
 */
#include "Core/Games/Sheep/SheepShopPresenter.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Extensions/RigidbodyTweenExtensions.h"
#include "Core/World/Gimmick/Markers/MarkerGimmicks.h"
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "engine/Core/Exception.h"
#include "engine/Math/Random.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <string>

namespace hv {

SheepType SheepShopPresenter::TypeAt(uint32_t seed, int64_t index) {
  // One draw of a generator seeded by room and index: any player can compute any sheep.
  const uint64_t mixed = (static_cast<uint64_t>(seed) * 0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(index);
  // Folds the high 32 bits into the low ones before the narrowing cast, so that both halves of the
  // mix reach the generator's 32-bit seed.
  engine::Xorshift128 random(static_cast<int32_t>(mixed ^ (mixed >> 32)));
  return static_cast<SheepType>(random.Range(0, kSheepTypeCount));
}

void SheepShopPresenter::Setup(GimmickService* gimmicks, uint32_t seed, std::function<int64_t()> serverNowMs) {
  for (SheepShopGimmick* marker : gimmicks->GetGimmickList<SheepShopGimmick>()) {
    // When several markers share a type, the last one in the list wins.
    if (marker->Type() == "start") startPoint = engine::Ref<engine::SceneObject>(&marker->object());
    if (marker->Type() == "end") endPoint = engine::Ref<engine::SceneObject>(&marker->object());
  }
  // Thrown before running_ is set, so a shop whose first Setup fails stays idle in OnUpdate.
  if (!startPoint || !endPoint) throw engine::InvalidOperationException(std::string(BadSetupMessage));
  seed_ = seed;
  serverNowMs_ = std::move(serverNowMs);
  running_ = true;
}

SheepController* SheepShopPresenter::Take(SheepType type) {
  auto& free = pool_[type];
  // A pooled sheep may have been destroyed meanwhile; dead references are popped and dropped until
  // a live one turns up.
  while (!free.empty()) {
    engine::Ref<SheepController> sheep = free.back();
    free.pop_back();
    if (SheepController* s = sheep.Get()) {
      s->object().SetActive(true);
      s->SetStateToShop();
      return s;
    }
  }
  if (!maker_) return nullptr;
  SheepController* sheep = maker_(type, object());
  if (sheep == nullptr) return nullptr;
  sheep->SetStateToShop();
  // Subscribed once, when the sheep is made. A reused sheep returns above and keeps this
  // subscription; subscribing again there would report one purchase several times.
  sheep->OnBuySheepAsObservable()
      .Subscribe([this, ref = engine::Ref<SheepController>(sheep)](const SheepData&) {
        if (SheepController* s = ref.Get()) onBuySheepSubject.OnNext(s);
      })
      .AddTo(sheep);
  return sheep;
}

void SheepShopPresenter::Launch(int64_t index) {
  SheepController* sheep = Take(TypeAt(seed_, index));
  if (sheep == nullptr) return;
  engine::RigidBody* rb = sheep->Rb();
  const engine::Vector3 from = startPoint->transform().position();
  const engine::Vector3 to = endPoint->transform().position();
  sheep->transform().SetParent(&transform(), true);
  sheep->transform().SetPosition(from);
  Ride ride{engine::Ref<SheepController>(sheep), nullptr};
  if (rb != nullptr) {
    // The ride's time follows from the distance: markers 9 m apart at 3 m/s give 3 s. The end
    // point is converted to the shop's local space because the sheep is now the shop's child and
    // the tween moves it locally.
    const float duration = (to - from).magnitude() / Speed;
    const engine::Vector3 localEnd = transform().InverseTransformPoint(to);
    ride.tween = RigidbodyTweenExtensions::DOLocalMove(*rb, localEnd, duration);
    ride.tween->SetEase(engine::Ease::Linear).SetLink(&sheep->object());
    ride.tween->OnComplete([this, ref = ride.sheep] {
      if (SheepController* s = ref.Get()) Finish(s, /*killRide=*/false);
    });
  }
  rides_.push_back(std::move(ride));
}

void SheepShopPresenter::ReturnSheep(SheepController* sheep) { Finish(sheep, /*killRide=*/true); }

// An entry in rides_ is what marks a sheep as being on the belt. It is erased before the pooling,
// so a sheep cannot enter the pool twice for one ride.
void SheepShopPresenter::Finish(SheepController* sheep, bool killRide) {
  auto it = std::find_if(rides_.begin(), rides_.end(), [sheep](const Ride& r) { return r.sheep.Get() == sheep; });
  if (it == rides_.end()) return;  // back already: a second return changes nothing
  std::shared_ptr<engine::Tween> tween = std::move(it->tween);
  rides_.erase(it);
  // Without the kill, a sheep bought halfway would go on moving while pooled, and the tween's
  // completion could end a later ride of the same sheep.
  if (tween && killRide) tween->Kill();
  auto& free = pool_[sheep->sheepData().sheepType];
  // The limit holds for each colour: with 99 waiting, this sheep becomes the 100th; with 100
  // waiting, it is destroyed instead.
  if (free.size() + 1 > MaxSheepCount) {
    engine::Destroy(&sheep->object());
    return;
  }
  sheep->object().SetActive(false);
  free.push_back(engine::Ref<SheepController>(sheep));
}

std::vector<SheepController*> SheepShopPresenter::ActiveSheep() const {
  std::vector<SheepController*> active;
  for (const Ride& ride : rides_) {
    if (SheepController* s = ride.sheep.Get()) active.push_back(s);
  }
  return active;
}

size_t SheepShopPresenter::PooledCount() const {
  size_t count = 0;
  for (const auto& [type, free] : pool_) count += free.size();
  return count;
}

void SheepShopPresenter::OnUpdate() {
  if (!running_ || !serverNowMs_) return;
  const int64_t now = serverNowMs_();
  if (now < 0) return;
  const int64_t index = now / IntervalMs;
  if (index == lastIndex_) return;
  // Only the sheep due now: a long frame or a late start skips the ones missed.
  const bool first = lastIndex_ < 0;
  lastIndex_ = index;
  if (!first || now % IntervalMs < 100) Launch(index);
}

void SheepShopPresenter::OnDestroy() {
  // The completion callbacks hold a bare this, so the tweens must not outlive the presenter.
  for (Ride& ride : rides_) {
    if (ride.tween) ride.tween->Kill();
  }
  rides_.clear();
  onBuySheepSubject.OnCompleted();
}

}  // namespace hv
