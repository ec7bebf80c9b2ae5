#pragma once
// The creative world's room records: a creation announced, its voxels as they stream
// in, its completion, a script-module address, a saved cube placed and a placement
// deleted. Each is the payload of a record of its kind (NC_Setup 700 … NC_Delete 706);
// the field names are the wire's keys.
//
// A peer's record is read through the Read* functions, which refuse (none) what this
// client must not build: text that does not parse, numbers that are not finite, a
// position beyond kMaxWorldCoordinate, a voxel larger than kMaxVoxelSize or placed
// farther than kMaxVoxelOffset from its cube, a placement of more than
// kMaxVoxelsPerCreation voxels.
//
//   if (auto start = hv::ReadCreateVoxelStart(record.rawData)) presenter->SetupVoxel(...);
//
// Stateless; any thread.

#include "Core/Records/Voxel/VoxelChunkData.h"
#include "Core/Records/Voxel/VoxelData.h"

#include "engine/Data/RecordJson.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

inline constexpr float kMaxWorldCoordinate = 100000.f;
inline constexpr float kMaxVoxelSize = 100.f;
inline constexpr float kMaxVoxelOffset = 1000.f;
inline constexpr std::size_t kMaxVoxelsPerCreation = 20000;
inline constexpr std::size_t kMaxStreamIdLength = 64;

// NC_Setup: a creation's cube appears.
struct WSCreateVoxelStart {
  std::string StreamId;
  engine::Vector3 Position{0, 0, 0};
  engine::Quaternion Rotation = engine::Quaternion::Identity();
};
HV_RECORD(WSCreateVoxelStart, StreamId, Position, Rotation)

// NC_Create and NC_Character: one streamed chunk.
struct WSCreateVoxelReceivedData {
  VoxelChunkData Data;
  std::string StreamId;
};
HV_RECORD(WSCreateVoxelReceivedData, Data, StreamId)

// NC_Complete: the creation is over; placeId −1 when it was not placed.
struct WSCreateVoxelComplete {
  std::string streamId;
  int32_t placeId = -1;
};
HV_RECORD(WSCreateVoxelComplete, streamId, placeId)

// NC_Mjs: a script-module address the stream named (never loaded).
struct WSMjsData {
  std::string Url;
};
HV_RECORD(WSMjsData, Url)

// NC_Place: a saved cube placed in the world.
struct WSPlaceCubeData {
  engine::Vector3 position{0, 0, 0};
  engine::Quaternion rotation = engine::Quaternion::Identity();
  std::vector<VoxelData> voxels;
  int32_t placeId = -1;
};
HV_RECORD(WSPlaceCubeData, position, rotation, voxels, placeId)

// NC_Delete: a placed cube exploded.
struct WSDeleteCubeData {
  int32_t placeId = -1;
};
HV_RECORD(WSDeleteCubeData, placeId)

/* CHECKS */
bool IsSaneWorldPosition(const engine::Vector3& position);
bool IsSaneRotation(const engine::Quaternion& rotation);
// Finite, size within 0..kMaxVoxelSize, position within kMaxVoxelOffset of its cube.
bool IsSaneVoxel(const VoxelData& voxel);
// 1..kMaxStreamIdLength characters of letters, digits and hyphens.
bool IsSaneStreamId(std::string_view streamId);

/* READERS: a whole record text (the envelope with its "data") */
std::optional<WSCreateVoxelStart> ReadCreateVoxelStart(std::string_view recordText);
// The chunk's voxel is decoded and checked here; a chunk without a usable voxel is none.
std::optional<WSCreateVoxelReceivedData> ReadCreateVoxelData(std::string_view recordText);
std::optional<WSCreateVoxelComplete> ReadCreateVoxelComplete(std::string_view recordText);
std::optional<WSPlaceCubeData> ReadPlaceCube(std::string_view recordText);
std::optional<WSDeleteCubeData> ReadDeleteCube(std::string_view recordText);

}  // namespace hv
