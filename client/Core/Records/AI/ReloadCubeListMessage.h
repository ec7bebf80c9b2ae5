#pragma once
// ReloadCubeListMessage: asks, over the message broker, for the cube list to be fetched
// again (the web view sends it after a cube changed on the server).

namespace hv {

struct ReloadCubeListMessage {};

}  // namespace hv
