// The kind of a downloaded world model (client/Core/AreaImport): binary or text glTF,
// told from the first bytes and, for text, the version member after the first "{".
// Any bytes either give a kind or throw engine::FormatException (text without an
// object), the same each time; the text decoding never reads past the input.

#include "FuzzCheck.h"

#include "Core/World/ModelImport/GltfFileTypeDetector.h"

#include "engine/Core/Exception.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const std::string text = hv::GltfFileTypeDetector::DecodeText(bytes);
  HV_FUZZ_CHECK(hv::GltfFileTypeDetector::DecodeText(bytes) == text);
  hv::ModelFileType kind;
  try {
    kind = hv::GltfFileTypeDetector::DetectFileType(bytes);
  } catch (const engine::FormatException&) {
    HV_FUZZ_CHECK(!hv::GltfFileTypeDetector::IsGlb(bytes) && text.find('{') == std::string::npos);
    return 0;
  }
  HV_FUZZ_CHECK(kind == hv::GltfFileTypeDetector::DetectFileType(bytes));
  HV_FUZZ_CHECK((kind == hv::ModelFileType::Glb) == hv::GltfFileTypeDetector::IsGlb(bytes));
  return 0;
}
