#pragma once
// PlaceCubeMessage: asks, over the message broker, for a voxel cube to be placed in the
// world, with the cube's voxels and thumbnail.

#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Render/Texture2D.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace hv {

class PlaceCubeMessage {
 public:
  PlaceCubeMessage(int64_t cubeId, std::vector<VoxelData> voxels, std::shared_ptr<engine::Texture2D> thumbnail)
      : cubeId_(cubeId), voxels_(std::move(voxels)), thumbnail_(std::move(thumbnail)) {}

  int64_t CubeId() const { return cubeId_; }
  const std::vector<VoxelData>& Voxels() const { return voxels_; }
  const std::shared_ptr<engine::Texture2D>& Thumbnail() const { return thumbnail_; }

 private:
  int64_t cubeId_;
  std::vector<VoxelData> voxels_;
  std::shared_ptr<engine::Texture2D> thumbnail_;
};

}  // namespace hv
