#pragma once
// VoxelChunkData: one chunk of the AI voxel stream, also carried inside the room
// channel's creation record (RecordJson, keys = field names). Its voxel is decoded from
// `data` on first read and kept.
//
//   auto chunk = engine::RecordJson::FromJson<hv::VoxelChunkData>(line);
//   if (chunk.type == "cube") Build(chunk.GetVoxelData());   // may throw for a bad array
//
// Plain value; main thread only.

#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Data/RecordJson.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hv {

struct VoxelChunkData {
  std::string type;  // "cube", "character", "complete" or "url"
  int32_t index = 0;
  std::vector<float> data;
  std::string url;  // a model address (type "url")
  int64_t novimRequestId = 0;

  // Decodes `data` (VoxelDataExtensions::ToVoxelData) the first time; its errors reach
  // the caller and nothing is kept then.
  const hv::VoxelData& GetVoxelData() const {
    if (!voxel_) voxel_ = VoxelDataExtensions::ToVoxelData(data);
    return *voxel_;
  }
  // Replaces the kept voxel; `data` stays as it is.
  void SetVoxelData(const hv::VoxelData& voxel) { voxel_ = voxel; }

 private:
  mutable std::optional<hv::VoxelData> voxel_;
};

HV_RECORD(VoxelChunkData, type, index, data, url, novimRequestId)

}  // namespace hv
