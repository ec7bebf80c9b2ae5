/*
 * Registers the player layer's interfaces on top of the world layer's: both avatar interfaces
 * resolve to one class, AvatarRepository, and motion controllers come from
 * MotionResourceControllerSource.
 */
#include "Core/Players/PlayerBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/World/WorldBindings.h"
#include "Core/Records/Avatar/IAvatarEquipment.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Motion/IMotionControllerSource.h"

namespace hv {

void BindPlayerServices() {
  BindWorldServices();
  ServiceLocator::Bind<IAvatarEquipment, AvatarRepository>();
  ServiceLocator::Bind<IAvatarRepository, AvatarRepository>();
  // Avatar items: motion sets.
  ServiceLocator::Bind<IMotionControllerSource, MotionResourceControllerSource>();
}

}  // namespace hv
