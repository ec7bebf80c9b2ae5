#pragma once
// WorldListService: IWorldListService on the game server's WorldListRequest. Each call
// asks the server again: the list is short and changes with the operators' tools.

#include "Core/World/Area/IWorldListService.h"

#include "engine/Core/TypeName.h"

namespace hv {

class WorldListService final : public Service<WorldListService>, public IWorldListService {
 public:
  engine::Task<std::vector<WorldListEntry>> GetWorldsAsync(engine::CancellationToken ct) override;
  engine::Task<bool> IsKnownAreaAsync(std::string areaName, engine::CancellationToken ct) override;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::WorldListService, "Halvern.OvraCore.WorldListService", "WorldListService")
