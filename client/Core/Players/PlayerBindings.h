#pragma once
// BindPlayerServices: binds the interfaces of Core's players and avatars to their
// implementations, after those of the layers below it, so that a test of this layer is
// wired as the app is up to here. BindCoreServices binds them all.

namespace hv {

void BindPlayerServices();

}  // namespace hv
