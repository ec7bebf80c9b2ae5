#pragma once
// BindCoreBaseServices: binds the interfaces of Core's base services (API client,
// downloads, accounts, advertisements) to their implementations, after those of the
// layers below it, so that a test of this layer is wired as the app is up to here.
// BindCoreServices binds them all.

namespace hv {

void BindCoreBaseServices();

}  // namespace hv
