#pragma once
// TwitterFollowRequestPresenter: a Twitter_Follow_Request record of the room opens the
// follow dialog for the account it names. A record that does not read, a dialog that
// is already open or loading, or a build without the Twitter integration opens
// nothing; a dialog whose opening failed is closed, so that the next request opens.
//
//   HV_INJECT: the area's WSClientReceiver.
//
// Main thread only.

#include "Core/Socket/WSClientReceiver.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"

#include <string>

namespace hv {

class TwitterFollowRequestPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(WSClientReceiver)
  void Construct(WSClientReceiver* wsClientReceiver);

 private:
  void OnFollowRequest(const WSSyncDataWithRawData& record);
  engine::Task<void> OpenAsync(std::string twitterId);
};

}  // namespace hv
