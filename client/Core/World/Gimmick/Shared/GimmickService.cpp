/*
 * Stores each gimmick beside a reference to its component side, which tells lookups when it is
 * gone; a null gimmick throws too.
 */
#include "Core/World/Gimmick/Shared/GimmickService.h"

#include "engine/Core/Exception.h"

namespace hv {

void GimmickService::AddGimmick(IGimmick* gimmick) {
  auto* component = dynamic_cast<engine::Component*>(gimmick);
  if (!component) throw engine::ArgumentException("A gimmick must be a component");
  gimmicks_.push_back(Entry{gimmick, engine::Ref<engine::Component>(component)});
}

}  // namespace hv
