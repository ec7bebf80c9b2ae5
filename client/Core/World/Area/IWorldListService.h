#pragma once
// IWorldListService: the worlds the game server lists, for the area map's cells and
// for checking an area name that came from outside (a room record, a link) before
// anything of the current area is touched.
//
//   auto* worlds = hv::ServiceLocator::Get<hv::IWorldListService>();
//   auto known = worlds->IsKnownAreaAsync("novim-skyland", DestroyToken());
//   if (co_await known) Go();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <string>
#include <vector>

namespace hv {

struct WorldListEntry {
  std::string worldId;
  std::string worldName;
  std::string worldType;
  bool operator==(const WorldListEntry&) const = default;
};

class IWorldListService : public virtual IServiceBase {
 public:
  // The server's worlds in its order. A refused answer (success false, its note shown
  // by the request pipeline) and transport failures raise.
  virtual engine::Task<std::vector<WorldListEntry>> GetWorldsAsync(engine::CancellationToken ct) = 0;
  // True when the server lists a world of that id. A failed look-up raises.
  virtual engine::Task<bool> IsKnownAreaAsync(std::string areaName, engine::CancellationToken ct) = 0;
};

}  // namespace hv
