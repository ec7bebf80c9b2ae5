/*
 * Runs the detector over small hand-made byte arrays. The first test expects a file type for each
 * input, the second expects an exception for text without a brace, and the third checks the range
 * rules of CompareByteArray. Binary samples pass an explicit length, because they contain zero
 * bytes that would otherwise end the string early.
 */
#include "Core/World/ModelImport/GltfFileTypeDetector.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

engine::Bytes B(std::string_view text) { return {text.begin(), text.end()}; }

TEST(GltfFileTypeDetectorTest, TellsBinaryFromTextByMagicAndVersion) {
  struct Case {
    engine::Bytes bytes;
    ModelFileType expected;
  };
  engine::Bytes bom = {0xEF, 0xBB, 0xBF};
  const std::string json = R"({"asset": {"version" : "2.0"}})";
  bom.insert(bom.end(), json.begin(), json.end());
  engine::Bytes utf16 = {0xFF, 0xFE};
  // An ASCII character in UTF-16 little endian is its own byte followed by zero, which fits the FF
  // FE mark above.
  for (char c : json) utf16.insert(utf16.end(), {static_cast<uint8_t>(c), 0});
  // A binary result needs just the magic and 12 bytes, so the garbage row counts as Glb. A text
  // result needs version 1.0 or 2.0, so 3.0 is Unknown rather than an error.
  const Case cases[] = {
      {B("glTF{\"a\":1}"), ModelFileType::Unknown},  // 11 bytes: no binary header
      {B(std::string("glTF\x02\0\0\0\x0c\0\0\0", 12)), ModelFileType::Glb},
      {B(std::string("glTFgarbage that is no model", 28)), ModelFileType::Glb},
      {B(json), ModelFileType::Gltf},
      {B(R"(  {"asset":{"generator":"x","version":"1.0"}})"), ModelFileType::Gltf},
      {B(R"({"asset":{"version":"3.0"}})"), ModelFileType::Unknown},
      {B(R"("version":"2.0" {"asset":{}})"), ModelFileType::Unknown},  // only after the first "{"
      {bom, ModelFileType::Gltf},
      {utf16, ModelFileType::Gltf},
      {B("{\"version\":\"2.0\", \"x\": \"\xff\xfe\"}"), ModelFileType::Gltf},  // broken UTF-8 still reads
      {B("{\"v\xac\xac\""), ModelFileType::Unknown},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(GltfFileTypeDetector::DetectFileType(cases[i].bytes), cases[i].expected) << "case " << i;
  }
}

TEST(GltfFileTypeDetectorTest, TextWithoutAnObjectIsAnError) {
  EXPECT_THROW(GltfFileTypeDetector::DetectFileType(B("no json here")), engine::FormatException);
  EXPECT_THROW(GltfFileTypeDetector::DetectFileType(B("")), engine::FormatException);
  // The magic is right, but 11 bytes are one short of a header, so the bytes are read as text, and
  // that text has no brace.
  EXPECT_THROW(GltfFileTypeDetector::DetectFileType(B(std::string("glTF\x02\0\0\0\x0c\0\0", 11))),
               engine::FormatException);
}

TEST(GltfFileTypeDetectorTest, CompareByteArrayStaysInsideBothArrays) {
  const engine::Bytes a = B("abcdef"), b = B("xxcdef");
  EXPECT_TRUE(GltfFileTypeDetector::CompareByteArray(a, 2, b, 2, 4));
  EXPECT_FALSE(GltfFileTypeDetector::CompareByteArray(a, 0, b, 0, 2));
  EXPECT_TRUE(GltfFileTypeDetector::CompareByteArray(a, 0, b, 0, 0));
  // Start 4 plus length 3 is 7, one more than the 6 bytes in each array.
  EXPECT_FALSE(GltfFileTypeDetector::CompareByteArray(a, 4, b, 4, 3));  // runs past the end
}

}  // namespace
}  // namespace hv
