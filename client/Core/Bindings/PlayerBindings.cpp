/*
 * Adds the avatar services to the world layer's bindings.
 */
#include "Core/Bindings/PlayerBindings.h"

#include "Base/ServiceLocator.h"
#include "Core/Bindings/WorldBindings.h"
#include "Core/Data/Avatar/IAvatarEquipment.h"
#include "Core/Repositories/Avatar/AvatarRepository.h"
#include "Core/Service/Avatar/Motion/IMotionControllerSource.h"

namespace hv {

void BindPlayerServices() {
  // Has to come first: the room channel layer inside it binds IAvatarEquipment to
  // NoAvatarEquipment, which the next line replaces with the real avatar's.
  BindWorldServices();
  ServiceLocator::Bind<IAvatarEquipment, AvatarRepository>();
  ServiceLocator::Bind<IAvatarRepository, AvatarRepository>();
  // Avatar items: motion sets.
  ServiceLocator::Bind<IMotionControllerSource, MotionResourceControllerSource>();
}

}  // namespace hv
