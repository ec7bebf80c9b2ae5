/*
 * Adapts the bomb and meteor handlers to the interfaces the raid view talks to. The Link functions
 * find a handler under the root, gather its parts, pass on the collaborators and wrap it in a link
 * object. From then on the view's calls go through that link, which checks its ref each time and
 * answers with a neutral value when the ref is empty. Hits from both handlers reach the view as
 * the same RaidLocalHit type.
 */
#include "Core/Games/Raid/RaidBattleHandlerLinks.h"

#include "Core/Games/Raid/Bomb/RaidBattleBombHandler.h"
#include "Core/Games/Raid/Meteor/RaidBattleMeteorHandler.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

RaidLocalHit ToLocalHit(const BombHit& hit) { return {hit.power, hit.weakPoint, hit.owner}; }

class BombLink final : public IRaidBattleBombs {
 public:
  explicit BombLink(RaidBattleBombHandler* handler) : handler_(handler) {}
  bool IsThrowing() const override { return handler_ && handler_->IsThrowing(); }
  // Zero covers two cases: no handler, and a handler that has no part for this attack type.
  float ThrowDelay(AttackType type) const override {
    RaidBattleBombHandlerPart* part = handler_ ? handler_->GetPart(type) : nullptr;
    return part ? part->ThrowDelay() : 0.f;
  }
  engine::Vector3 Gravity(AttackType type) const override {
    // Unlike the other fallbacks this one is not zero, so an arc computed from it still bends
    // downwards.
    return handler_ ? handler_->GetGravity(type) : engine::Vector3{0, -9.8f, 0};
  }
  engine::Vector3 ThrowOffset(AttackType type) const override {
    return handler_ ? handler_->GetThrowOffset(type) : engine::Vector3::Zero();
  }
  float Lifetime(AttackType type) const override { return handler_ ? handler_->GetLifetime(type) : 0.f; }
  void Throw(std::shared_ptr<const IReaderUserData> owner, ThrowData throwData, engine::CancellationToken ct) override {
    if (auto* h = handler_.Get()) h->Throw(std::move(owner), std::move(throwData), std::move(ct));
  }
  void SetGrabbedItem(engine::SceneObject* item) override {
    if (auto* h = handler_.Get()) h->SetGrabbedItem(item);
  }
  engine::Observable<RaidLocalHit> OnLocalPlayerHit() const override {
    // This stream never emits or completes, so a caller can subscribe without asking whether a
    // handler exists. The choice is made when the method is called, not when somebody subscribes.
    if (!handler_) return engine::Observable<RaidLocalHit>::Create([](engine::Observer<RaidLocalHit>) {
      return engine::Disposable();
    });
    return handler_->OnLocalPlayerHit().Select([](const BombHit& hit) { return ToLocalHit(hit); });
  }

 private:
  engine::Ref<RaidBattleBombHandler> handler_;
};

class MeteorLink final : public IRaidBattleMeteors {
 public:
  explicit MeteorLink(RaidBattleMeteorHandler* handler) : handler_(handler) {}
  void Attack(AttackType type, std::shared_ptr<const IReaderUserData> owner, const engine::Transform& attacker,
              int32_t power, int32_t seed, engine::CancellationToken ct) override {
    // The attacker's transform is turned into a pose here, at the moment of the call; the handler
    // receives that pose and not the transform.
    if (auto* h = handler_.Get()) h->Attack(type, std::move(owner), AttackerPose::Of(attacker), power, seed, std::move(ct));
  }
  engine::Observable<RaidLocalHit> OnLocalPlayerHit() const override {
    if (!handler_) return engine::Observable<RaidLocalHit>::Create([](engine::Observer<RaidLocalHit>) {
      return engine::Disposable();
    });
    return handler_->OnLocalPlayerHit().Select([](const BombHit& hit) { return ToLocalHit(hit); });
  }

 private:
  engine::Ref<RaidBattleMeteorHandler> handler_;
};

}  // namespace

std::shared_ptr<IRaidBattleBombs> LinkBombHandler(engine::SceneObject& root, const IOnlineUsersManager* users,
                                                  ICharacterActor* localActor, const RaidBattleBomb::Services& services) {
  auto* handler = root.GetComponentInChildren<RaidBattleBombHandler>(true);
  if (!handler) return nullptr;
  handler->CollectParts();
  // Bomb collaborators go to each part found under the root, whereas the meteor handler takes them
  // itself through Construct.
  for (auto* part : root.GetComponentsInChildren<RaidBattleBombHandlerPart>(true)) {
    part->SetBombCollaborators(users, localActor, services);
  }
  return std::make_shared<BombLink>(handler);
}

std::shared_ptr<IRaidBattleMeteors> LinkMeteorHandler(engine::SceneObject& root, const IOnlineUsersManager* users,
                                                      ICharacterActor* localActor,
                                                      const RaidBattleBomb::Services& services) {
  auto* handler = root.GetComponentInChildren<RaidBattleMeteorHandler>(true);
  if (!handler) return nullptr;
  // The template adds the parts after the handler: gather them now, once.
  handler->CollectParts();
  handler->Construct(users, localActor, services);
  return std::make_shared<MeteorLink>(handler);
}

}  // namespace hv
