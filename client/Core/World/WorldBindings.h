#pragma once
// BindWorldServices: binds the interfaces of Core's world (area data, media, field
// items) to their implementations, after those of the layers below it, so that a test of
// this layer is wired as the app is up to here. BindCoreServices binds them all.

namespace hv {

void BindWorldServices();

}  // namespace hv
