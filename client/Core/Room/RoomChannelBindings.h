#pragma once
// BindRoomChannelServices: binds the interfaces of Core's room channel and server clock
// to their implementations, after those of the layers below it, so that a test of this
// layer is wired as the app is up to here. BindCoreServices binds them all.

namespace hv {

void BindRoomChannelServices();

}  // namespace hv
