// The AI voxel stream's reader: the first byte picks where the input is cut into two
// buffers, the rest is the answer's bytes. Cut anywhere, the reader yields exactly the
// chunks of the uncut answer, keeps at most one line's bytes, and a chunk that parses
// decodes its voxel or fails with an exception, never worse.

#include "FuzzCheck.h"

#include "Core/Records/Voxel/VoxelChunkData.h"
#include "Core/Records/Voxel/VoxelRecords.h"
#include "Core/Records/Voxel/VoxelStreamReader.h"
#include "engine/Core/Debug.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    engine::Debug::SetLevel(engine::LogLevel::Off);
    return true;
  }();
  (void)quiet;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);

  hv::VoxelStreamReader whole;
  const std::vector<std::string> expected = whole.Feed(text);
  hv::VoxelStreamReader split;
  std::vector<std::string> got = split.Feed(text.substr(0, cut));
  HV_FUZZ_CHECK(split.Pending() <= hv::VoxelStreamReader::kMaxLineBytes);
  for (std::string& chunk : split.Feed(text.substr(cut))) got.push_back(std::move(chunk));
  HV_FUZZ_CHECK(got == expected);
  HV_FUZZ_CHECK(split.Pending() == whole.Pending());

  for (const std::string& chunk : expected) {
    HV_FUZZ_CHECK(!chunk.empty());
    try {
      const auto parsed = engine::RecordJson::FromJson<hv::VoxelChunkData>(chunk);
      (void)hv::IsSaneVoxel(parsed.GetVoxelData());
    } catch (const std::exception&) {
      // A line that is no chunk ends here: the next one goes on.
    }
  }
  return 0;
}
