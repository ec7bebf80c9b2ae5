/*
 * Sorts model bytes into binary glTF, JSON glTF or unknown. DetectFileType tries the magic first
 * and decodes the bytes as text only when that fails. The text path removes a byte-order mark,
 * replaces bytes the regular expression would refuse, and searches for the version from the first
 * brace on.
 */
#include "Core/World/ModelImport/GltfFileTypeDetector.h"

#include "engine/Core/Exception.h"
#include "engine/Text/Regex.h"
#include "engine/Text/Unicode.h"

#include <algorithm>

namespace hv {

namespace {

// Joins the bytes in pairs, so 7B 00 read as little endian gives 0x007B, the opening brace. An odd
// last byte is dropped.
std::string FromUtf16Bytes(engine::ByteView bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(bigEndian ? static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1])
                              : static_cast<char16_t>(bytes[i + 1] << 8 | bytes[i]));
  }
  return engine::Unicode::FromUtf16(units);
}

}  // namespace

ModelFileType GltfFileTypeDetector::DetectFileType(engine::ByteView bytes) {
  // The binary test has to come first: IsGltf throws on bytes without an opening brace, which a
  // binary file may well lack.
  if (IsGlb(bytes)) return ModelFileType::Glb;
  if (IsGltf(bytes)) return ModelFileType::Gltf;
  return ModelFileType::Unknown;
}

bool GltfFileTypeDetector::IsGlb(engine::ByteView bytes) {
  return bytes.size() >= 12 && CompareByteArray(bytes, 0, GlbHeader, 0, static_cast<int>(GlbHeader.size()));
}

bool GltfFileTypeDetector::IsGltf(engine::ByteView bytes) {
  std::string text = DecodeText(bytes);
  // The pattern is ASCII: bytes of a broken UTF-8 text stand in as "?" rather than
  // stopping the regular expression, which refuses invalid UTF-8.
  if (!engine::Unicode::IsValidUtf8(text)) {
    for (char& c : text) {
      // One "?" for each byte keeps the length and leaves the ASCII characters around it
      // untouched.
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
  }
  const size_t brace = text.find('{');
  if (brace == std::string::npos) throw engine::FormatException("The model text holds no JSON object.");
  static const engine::Regex version(R"re("version"\s*:\s*"(1\.0|2\.0)")re");
  return version.IsMatch(std::string_view(text).substr(brace));
}

bool GltfFileTypeDetector::CompareByteArray(engine::ByteView b1, int start1, engine::ByteView b2, int start2,
                                            int length) {
  if (length < 1) return true;
  if (start1 < 0 || start2 < 0) return false;
  const auto n = static_cast<size_t>(length);
  // The sums are made in size_t, so a large start plus length does not overflow an int.
  if (static_cast<size_t>(start1) + n > b1.size() || static_cast<size_t>(start2) + n > b2.size()) return false;
  return std::equal(b1.begin() + start1, b1.begin() + start1 + length, b2.begin() + start2);
}

std::string GltfFileTypeDetector::DecodeText(engine::ByteView bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
    return engine::AsText(bytes.subspan(3));
  }
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) return FromUtf16Bytes(bytes.subspan(2), false);
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return FromUtf16Bytes(bytes.subspan(2), true);
  return engine::AsText(bytes);
}

}  // namespace hv
