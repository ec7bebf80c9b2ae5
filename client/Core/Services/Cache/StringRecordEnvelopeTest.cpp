/*
 * Pins the byte layout that Wrap writes and the input that Unwrap refuses, using fixed offsets
 * into the wrapped bytes. The header takes 17 bytes, then come the record kind at 17, a four-byte
 * id, the text length from 22, the text and the end byte 0x0B. The first two tests also unwrap
 * what they wrapped, so both directions have to agree.
 */
#include "Core/Services/Cache/StringRecordEnvelope.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using hv::StringRecordEnvelope;

TEST(StringRecordEnvelopeTest, TheEmptyListIsFortyThreeBytesOfRecordsInA256ByteFile) {
  const std::string text = R"({"MetaDataList":[]})";
  const engine::Bytes bytes = StringRecordEnvelope::Wrap(text);
  const engine::Bytes head = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 0x13};
  ASSERT_EQ(bytes.size(), 256u);
  EXPECT_EQ(engine::Bytes(bytes.begin(), bytes.begin() + 23), head);
  EXPECT_EQ(std::string(bytes.begin() + 23, bytes.begin() + 42), text);
  EXPECT_EQ(bytes[42], 0x0B);
  for (size_t i = 43; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << i;
  EXPECT_EQ(StringRecordEnvelope::Unwrap(bytes), text);
}

TEST(StringRecordEnvelopeTest, FileLengthDoublesWithTheRecordsAndLongTextsTakeATwoByteLength) {
  struct Case {
    size_t textSize, fileSize;
    engine::Bytes length;
  };
  // The length is stored seven bits per byte, low bits first, with the high bit set while more
  // follow: 300 is 44 + 2 * 128, so 0xAC 0x02. A long text has 25 bytes around it: 300 + 25 = 325
  // needs 512, while 2000 + 25 = 2025 still fits 2048.
  for (const Case& c : {Case{200, 256, {0xC8, 0x01}}, Case{300, 512, {0xAC, 0x02}}, Case{100, 256, {0x64}},
                        Case{2000, 2048, {0xD0, 0x0F}}}) {
    const std::string text(c.textSize, 'x');
    const engine::Bytes bytes = StringRecordEnvelope::Wrap(text);
    EXPECT_EQ(bytes.size(), c.fileSize) << c.textSize;
    if (c.textSize < 128) {
      EXPECT_EQ(bytes[22], c.length[0]);
    } else {
      EXPECT_EQ(engine::Bytes(bytes.begin() + 22, bytes.begin() + 24), c.length) << c.textSize;
      EXPECT_EQ(bytes[24 + c.textSize], 0x0B);
    }
    EXPECT_EQ(StringRecordEnvelope::Unwrap(bytes), text);
  }
  // 200 bytes of text: 225 bytes of records.
  EXPECT_EQ(StringRecordEnvelope::Wrap(std::string(200, 'x'))[224], 0x0B);
}

TEST(StringRecordEnvelopeTest, BytesThatAreNotAStringEnvelopeAreRefused) {
  // The text abc fills bytes 23 to 25 and the end byte is at 26, so cutting at 24 leaves one
  // letter of three.
  engine::Bytes good = StringRecordEnvelope::Wrap("abc");
  engine::Bytes notString = good;
  notString[17] = 0x0C;  // another record kind as the root
  engine::Bytes cut(good.begin(), good.begin() + 24);
  engine::Bytes noEnd = good;
  noEnd[26] = 0x00;
  const std::string text = "{\"MetaDataList\":[]}";
  for (const engine::Bytes& bad : {notString, cut, noEnd, engine::Bytes(text.begin(), text.end())}) {
    EXPECT_THROW(StringRecordEnvelope::Unwrap(bad), engine::FormatException);
  }
}

}  // namespace
