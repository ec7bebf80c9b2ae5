#pragma once
// ExistingVoxelData: a ready-made voxel set (RecordJson), each voxel an array in the
// 10-number layout: position, size, colour.
//
//   auto set = engine::RecordJson::FromJson<hv::ExistingVoxelData>(text);
//   float floor = set.GetBottom();    // where the set meets the ground
//
// Plain value; any thread.

#include "engine/Data/RecordJson.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace hv {

struct ExistingVoxelData {
  std::string name;
  std::vector<std::vector<float>> voxels;

  // The lowest voxel bottom (centre height minus half the height) over the arrays of at
  // least 6 numbers; the largest float when there is none.
  float GetBottom() const {
    float bottom = std::numeric_limits<float>::max();
    for (const auto& voxel : voxels) {
      if (voxel.size() < 6) continue;
      bottom = std::min(bottom, voxel[1] - voxel[4] / 2.0f);
    }
    return bottom;
  }
};

HV_RECORD(ExistingVoxelData, name, voxels)

}  // namespace hv
