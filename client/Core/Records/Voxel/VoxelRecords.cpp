/*
 * Reads the room's creation records and lets through only those whose values this client can build
 * from. Each reader first parses through Read, which turns an exception into a logged none, and
 * most then apply the IsSane checks, where a failure goes through Refuse. A caller therefore sees
 * one kind of failure, an empty optional, and finds the reason in the log.
 */
#include "Core/Records/Voxel/VoxelRecords.h"

#include "Core/Records/Socket/WSSyncData.h"

#include "engine/Core/Debug.h"

#include <cmath>
#include <exception>

namespace hv {

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The limit is inclusive and applies to each axis separately, not to the vector's length.
bool Within(const engine::Vector3& v, float limit) {
  return Finite(v) && std::fabs(v.x) <= limit && std::fabs(v.y) <= limit && std::fabs(v.z) <= limit;
}

template <class T>
std::optional<T> Read(std::string_view text, const char* kind) {
  try {
    return WSSyncData<T>::ConvertTo(text);
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("voxel records: unreadable {}: {}", kind, e.what());
    return std::nullopt;
  }
}

// Returning nullopt_t lets a reader of any record type log and return in one statement, since it
// converts to every optional.
std::nullopt_t Refuse(const char* kind, const char* why) {
  engine::Debug::LogWarning("voxel records: refused {}: {}", kind, why);
  return std::nullopt;
}

}  // namespace

bool IsSaneWorldPosition(const engine::Vector3& position) { return Within(position, kMaxWorldCoordinate); }

// Compares the squared length, so lengths strictly between 0.5 and 2 pass. A slightly unnormalised
// rotation is accepted, the all-zero one is not, and huge components that overflow to infinity
// fail the upper bound.
bool IsSaneRotation(const engine::Quaternion& q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) return false;
  const float norm = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  return norm > 0.25f && norm < 4.f;
}

bool IsSaneVoxel(const VoxelData& v) {
  if (!Within(v.position, kMaxVoxelOffset) || !Within(v.rotation, 100000.f) || !Within(v.size, kMaxVoxelSize)) {
    return false;
  }
  // Within looks at magnitudes, so a negative edge needs its own test; an edge of exactly 0
  // passes. Colours below need only be finite, with no range imposed.
  if (v.size.x < 0 || v.size.y < 0 || v.size.z < 0) return false;
  return std::isfinite(v.color.r) && std::isfinite(v.color.g) && std::isfinite(v.color.b) && std::isfinite(v.color.a);
}

// Spelled-out ASCII ranges keep the answer independent of the locale, and any byte of a multi-byte
// character is refused.
bool IsSaneStreamId(std::string_view id) {
  if (id.empty() || id.size() > kMaxStreamIdLength) return false;
  for (char c : id) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return true;
}

std::optional<WSCreateVoxelStart> ReadCreateVoxelStart(std::string_view text) {
  auto start = Read<WSCreateVoxelStart>(text, "NC_Setup");
  if (!start) return std::nullopt;
  if (!IsSaneStreamId(start->StreamId)) return Refuse("NC_Setup", "stream id");
  if (!IsSaneWorldPosition(start->Position) || !IsSaneRotation(start->Rotation)) return Refuse("NC_Setup", "pose");
  return start;
}

std::optional<WSCreateVoxelReceivedData> ReadCreateVoxelData(std::string_view text) {
  auto record = Read<WSCreateVoxelReceivedData>(text, "NC_Create");
  if (!record) return std::nullopt;
  if (!IsSaneStreamId(record->StreamId)) return Refuse("NC_Create", "stream id");
  try {
    // The first GetVoxelData call decodes the array and may throw, hence the try. The record
    // returned carries the kept voxel, so later reads neither decode nor throw. The chunk's type
    // is not consulted: one with empty data is refused whatever its type.
    if (!IsSaneVoxel(record->Data.GetVoxelData())) return Refuse("NC_Create", "voxel out of range");
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("voxel records: refused NC_Create: {}", e.what());
    return std::nullopt;
  }
  return record;
}

// Only the stream id is checked; placeId passes as received.
std::optional<WSCreateVoxelComplete> ReadCreateVoxelComplete(std::string_view text) {
  auto record = Read<WSCreateVoxelComplete>(text, "NC_Complete");
  if (!record) return std::nullopt;
  if (!IsSaneStreamId(record->streamId)) return Refuse("NC_Complete", "stream id");
  return record;
}

std::optional<WSPlaceCubeData> ReadPlaceCube(std::string_view text) {
  auto record = Read<WSPlaceCubeData>(text, "NC_Place");
  if (!record) return std::nullopt;
  if (!IsSaneWorldPosition(record->position) || !IsSaneRotation(record->rotation)) return Refuse("NC_Place", "pose");
  // The count is tested before the loop, which bounds the work spent on checking voxels. One bad
  // voxel then refuses the whole placement.
  if (record->voxels.size() > kMaxVoxelsPerCreation) return Refuse("NC_Place", "too many voxels");
  for (const VoxelData& v : record->voxels) {
    if (!IsSaneVoxel(v)) return Refuse("NC_Place", "voxel out of range");
  }
  return record;
}

// Parsing is the only test here, so the caller has to cope with a placeId it does not know.
std::optional<WSDeleteCubeData> ReadDeleteCube(std::string_view text) { return Read<WSDeleteCubeData>(text, "NC_Delete"); }

}  // namespace hv
