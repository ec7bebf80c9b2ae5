#pragma once
// EnemyAIModel: whether the enemy-AI test scene has run in this app (off at start). Its
// presenter turns it on when it starts; nothing in the client reads it yet, it is there
// for tools that try minions outside a raid.
//
//   hv::ServiceLocator::Get<hv::EnemyAIModel>()->IsActive();
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class EnemyAIModel : public Service<EnemyAIModel> {
 public:
  bool IsActive() const { return isActive_; }
  void SetIsActive(bool isActive) { isActive_ = isActive; }

 private:
  bool isActive_ = false;
};

}  // namespace hv
