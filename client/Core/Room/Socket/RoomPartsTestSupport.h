#pragma once
// The collaborators of a room sender and receiver, taken as the area's room channel is
// handed them: the room channel (a test's fake when it added one), the user slot, the
// run's sender filter and the debug menu when there is one. Header only; main thread only.
//
//   auto sender = std::make_shared<hv::WSClientSender>(data, hv::testing::SenderCollaborators());
//   auto receiver = std::make_shared<hv::WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
//                                                          hv::testing::ReceiverCollaborators());

#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Services/Debug/IDebugMenuClicks.h"
#include "Core/Services/User/UserRepository.h"

#include "Base/ServiceLocator.h"

namespace hv::testing {

inline WSClientSender::Collaborators SenderCollaborators() {
  return {ServiceLocator::Get<IRoomChannel>(), ServiceLocator::Get<UserRepositorySlot>(), {}};
}

inline WSClientReceiver::Collaborators ReceiverCollaborators() {
  return {ServiceLocator::Get<RoomSenderFilter>(), ServiceLocator::Get<IRoomChannel>(),
          ServiceLocator::TryGet<IDebugMenuClicks>()};
}

}  // namespace hv::testing
