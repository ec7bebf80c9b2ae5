// The upload addresses' check of what is put there (devserver/UploadStore): whatever
// the bytes, the check answers without throwing, and what it takes is a whole PNG.

#include "FuzzCheck.h"

#include "devserver/storage/UploadStore.h"

#include "engine/Image/ImageDecoder.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  if (!hv::devserver::UploadStore::CheckImage(body).empty()) return 0;
  const std::span<const std::uint8_t> bytes(data, size);
  HV_FUZZ_CHECK(engine::DetectImageFileKind(bytes) == engine::ImageFileKind::Png);
  HV_FUZZ_CHECK(body.ends_with(std::string_view("\0\0\0\0IEND\xae\x42\x60\x82", 12)));
  engine::CheckPngChunks(bytes);  // throws, and so fails the run, for a broken chunk
  return 0;
}
