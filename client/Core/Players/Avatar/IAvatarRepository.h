#pragma once
// IAvatarRepository: the avatar repository and its master data, as the start-up scenes
// call them. BindPlayerServices binds it to AvatarRepository. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <string>

namespace hv {

class IAvatarRepository : public virtual IServiceBase {
 public:
  virtual void Init() = 0;
  // Errors of the collection's own load are logged, not raised.
  virtual engine::Task<void> SubscribeMasterDataByCollectionInfo(std::string collectionId,
                                                                 engine::CancellationToken ct) = 0;
  virtual void ForceUpdateAvatarInformation() = 0;
  virtual void InitializeMasterData() = 0;
};

}  // namespace hv
