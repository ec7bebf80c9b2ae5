// The creative world's room records as peers send them: the first byte picks the reader
// (NC_Setup, NC_Create, NC_Complete, NC_Place, NC_Delete), the rest is the record text.
// What a reader accepts is within its limits, and written back reads to the same record.

#include "FuzzCheck.h"

#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Records/Voxel/VoxelRecords.h"
#include "engine/Core/Debug.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

template <class T>
std::string Again(hv::WSDataType kind, const T& data) {
  return engine::RecordJson::ToJson(hv::WSSyncData<T>{kind, 1, 0, data});
}

void Setup(std::string_view text) {
  const auto start = hv::ReadCreateVoxelStart(text);
  if (!start) return;
  HV_FUZZ_CHECK(hv::IsSaneStreamId(start->StreamId) && hv::IsSaneWorldPosition(start->Position));
  HV_FUZZ_CHECK(hv::IsSaneRotation(start->Rotation));
  const auto back = hv::ReadCreateVoxelStart(Again(hv::WSDataType::NC_Setup, *start));
  HV_FUZZ_CHECK(back && back->StreamId == start->StreamId && back->Position == start->Position);
}

void Create(std::string_view text) {
  const auto record = hv::ReadCreateVoxelData(text);
  if (!record) return;
  const hv::VoxelData& voxel = record->Data.GetVoxelData();
  HV_FUZZ_CHECK(hv::IsSaneVoxel(voxel) && hv::IsSaneStreamId(record->StreamId));
  const auto back = hv::ReadCreateVoxelData(Again(hv::WSDataType::NC_Create, *record));
  HV_FUZZ_CHECK(back && back->Data.GetVoxelData() == voxel);
}

void Complete(std::string_view text) {
  const auto record = hv::ReadCreateVoxelComplete(text);
  if (!record) return;
  const auto back = hv::ReadCreateVoxelComplete(Again(hv::WSDataType::NC_Complete, *record));
  HV_FUZZ_CHECK(back && back->streamId == record->streamId && back->placeId == record->placeId);
}

void Place(std::string_view text) {
  const auto record = hv::ReadPlaceCube(text);
  if (!record) return;
  HV_FUZZ_CHECK(record->voxels.size() <= hv::kMaxVoxelsPerCreation);
  for (const hv::VoxelData& v : record->voxels) HV_FUZZ_CHECK(hv::IsSaneVoxel(v));
  const auto back = hv::ReadPlaceCube(Again(hv::WSDataType::NC_Place, *record));
  HV_FUZZ_CHECK(back && back->voxels == record->voxels && back->placeId == record->placeId);
}

void Delete(std::string_view text) {
  const auto record = hv::ReadDeleteCube(text);
  if (!record) return;
  const auto back = hv::ReadDeleteCube(Again(hv::WSDataType::NC_Delete, *record));
  HV_FUZZ_CHECK(back && back->placeId == record->placeId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Debug::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
    case 0: Setup(text); break;
    case 1: Create(text); break;
    case 2: Complete(text); break;
    case 3: Place(text); break;
    default: Delete(text); break;
  }
  return 0;
}
