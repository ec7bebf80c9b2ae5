#pragma once
// GltfFileTypeDetector: tells a binary glTF from a JSON one before loading, by the
// binary magic and, for text, by the version member.
//
//   switch (hv::GltfFileTypeDetector::DetectFileType(bytes)) {
//     case hv::ModelFileType::Gltf: LoadJson(...); break;
//     default: LoadBinary(...);     // Glb, and Unknown, which the binary loader rejects
//   }
//
// Pure functions; thread-safe.

#include "engine/Data/Bytes.h"

#include <array>
#include <cstdint>
#include <string>

namespace hv {

enum class ModelFileType { Glb = 0, Gltf = 1, Unknown = 2 };

class GltfFileTypeDetector {
 public:
  GltfFileTypeDetector() = delete;

  // "glTF" in ASCII.
  static constexpr std::array<uint8_t, 4> GlbHeader = {0x67, 0x6C, 0x54, 0x46};

  static ModelFileType DetectFileType(engine::ByteView bytes);
  // At least the 12 bytes of a binary header, starting with the magic.
  static bool IsGlb(engine::ByteView bytes);
  // A "version" of 1.0 or 2.0 anywhere from the first "{" on. Throws
  // engine::FormatException for text without "{".
  static bool IsGltf(engine::ByteView bytes);
  // True when length < 1, or the length bytes from both starts are equal; false when
  // either range runs past its array.
  static bool CompareByteArray(engine::ByteView b1, int start1, engine::ByteView b2, int start2, int length);

  // The bytes as UTF-8 text, honouring a byte-order mark (UTF-8, UTF-16 LE or BE).
  static std::string DecodeText(engine::ByteView bytes);
};

}  // namespace hv
