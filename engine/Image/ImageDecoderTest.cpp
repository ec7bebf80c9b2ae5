/*
 * Builds small PNG, JPEG and GIF files in memory, spoils some of them at chosen bytes, and checks
 * what decoding and resizing make of them. The encoders return plain byte vectors, so a test can
 * patch or cut a file before passing it on. Where several faults would raise the same exception
 * type, tests look for a piece of the message to tell which check fired. Pixel tests go through
 * Texture2D or compare the raw bytes, bearing in mind that DecodeImage puts the bottom row first
 * by default.
 */
#include "engine/Image/ImageDecoder.h"
#include "engine/Render/Texture2D.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// rows is tightly packed, top row first, with comp bytes per pixel; the last argument to stb is
// that row stride. The sink appends, so the result does not depend on how many pieces stb writes.
std::vector<uint8_t> EncodePng(int w, int h, int comp, const std::vector<uint8_t>& rows) {
  std::vector<uint8_t> out;
  auto sink = [](void* ctx, void* data, int size) {
    auto* v = static_cast<std::vector<uint8_t>*>(ctx);
    v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  stbi_write_png_to_func(sink, &out, w, h, comp, rows.data(), w * comp);
  return out;
}

// PNG stores its integers most significant byte first.
void PutBE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v >> 24), p[1] = static_cast<uint8_t>(v >> 16), p[2] = static_cast<uint8_t>(v >> 8),
  p[3] = static_cast<uint8_t>(v);
}

// The byte offset of a chunk's length field.
size_t FindChunk(const std::vector<uint8_t>& png, const char* type) {
  // Chunks begin after the 8-byte signature.
  size_t at = 8;
  while (at + 8 <= png.size()) {
    const uint32_t length = (uint32_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
    if (std::memcmp(&png[at + 4], type, 4) == 0) return at;
    // Length, type and CRC take 4 bytes each, besides the data.
    at += 12 + length;
  }
  // ADD_FAILURE does not stop the test, so a value must still be returned.
  ADD_FAILURE() << "no " << type << " chunk";
  return 0;
}

// The CRC follows the 4-byte length, the 4-byte type and the data. For an IHDR at offset 8 with 13
// data bytes it is at 8 + 8 + 13 = 29.
size_t CrcOffset(const std::vector<uint8_t>& png, const char* type) {
  const size_t at = FindChunk(png, type);
  return at + 8 + ((uint32_t{png[at]} << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]);
}

// indices holds width * height palette indices in display order even when interlace is set;
// MakeGif does the reordering.
struct GifFrame {
  int left, top, width, height;
  std::vector<GifPixelType> indices;  // rows top first
  int transparent = NO_TRANSPARENT_COLOR;
  bool interlace = false;
};

// Palette: 0 red, 1 green, 2 blue, 3 white.
std::vector<uint8_t> MakeGif(int screenW, int screenH, const std::vector<GifFrame>& frames) {
  std::vector<uint8_t> out;
  // giflib takes a plain function pointer, so the lambda captures nothing and finds the output
  // vector through UserData.
  auto write = [](GifFileType* gif, const GifByteType* data, int n) {
    auto* v = static_cast<std::vector<uint8_t>*>(gif->UserData);
    v->insert(v->end(), data, data + n);
    return n;
  };
  int error = 0;
  GifFileType* gif = EGifOpen(&out, write, &error);
  const GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colors);
  // Selects GIF89a, the version that has the graphics control extension written before each frame
  // below.
  EGifSetGifVersion(gif, true);
  EXPECT_EQ(EGifPutScreenDesc(gif, screenW, screenH, 8, 0, map), GIF_OK);
  for (const GifFrame& f : frames) {
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, f.transparent};
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext), GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr), GIF_OK);
    std::vector<int> order;
    // The encoder writes lines in the order it is given them and only flags the image as
    // interlaced, so the four passes have to be produced here.
    if (f.interlace) {
      for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int r = start; r < f.height; r += step) order.push_back(r);
    } else {
      for (int r = 0; r < f.height; ++r) order.push_back(r);
    }
    for (int r : order) {
      std::vector<GifPixelType> line(f.indices.begin() + r * f.width, f.indices.begin() + (r + 1) * f.width);
      EXPECT_EQ(EGifPutLine(gif, line.data(), f.width), GIF_OK);
    }
  }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// Reads a decoded texture's pixel by the file's own row (top first).
Color8 FilePixel(const Texture2D& t, int x, int fileRow) { return t.GetPixel32(x, t.height() - 1 - fileRow); }

constexpr Color8 kClear{0, 0, 0, 0}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

}  // namespace

// The default options flip the rows, so 30, 40 come before 10, 20. The last case turns the flip
// off and widens grey to RGB, which repeats each grey value three times.
TEST(ImageDecoder, KeepsTheFilesChannelCountAndPutsTheBottomRowFirst) {
  // Two rows: top 10, 20; bottom 30, 40 (grey), with alpha 200 on the grey-alpha file.
  const auto grey = EncodePng(2, 2, 1, {10, 20, 30, 40});
  const auto greyAlpha = EncodePng(2, 2, 2, {10, 200, 20, 200, 30, 200, 40, 200});
  auto g = DecodeImage(grey);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->channels, 1);
  EXPECT_EQ(g->pixels, (std::vector<uint8_t>{30, 40, 10, 20}));
  auto ga = DecodeImage(greyAlpha);
  ASSERT_TRUE(ga);
  EXPECT_EQ(ga->channels, 2);
  EXPECT_EQ(ga->pixels, (std::vector<uint8_t>{30, 200, 40, 200, 10, 200, 20, 200}));
  auto top = DecodeImage(grey, {.flipVertically = false, .channels = 3});
  ASSERT_TRUE(top);
  EXPECT_EQ(top->pixels, (std::vector<uint8_t>{10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}));
}

TEST(ImageDecoder, AResizeKeepsTheChannelsAndTheColoursOfEvenAreas) {
  // 64 x 2 grey-and-alpha: the left half dark, the right half light.
  DecodedImage wide{64, 2, 2, {}};
  // Shrinking 64 columns to 8 makes each output pixel stand for 8 source columns, so the step at
  // column 32 falls between output pixels 3 and 4.
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 64; ++x) wide.pixels.insert(wide.pixels.end(), {uint8_t(x < 32 ? 20 : 220), 255});
  }
  const DecodedImage small = ResizeImage(wide, 8, 1);
  EXPECT_EQ(small.channels, 2);
  ASSERT_EQ(small.pixels.size(), 16u);
  // At two bytes per pixel, index 0 is the first pixel's grey, and 14 and 15 are the last pixel's
  // grey and alpha.
  EXPECT_EQ(small.pixels[0], 20);  // the ends, far from the step
  EXPECT_EQ(small.pixels[14], 220);
  EXPECT_EQ(small.pixels[15], 255);
  EXPECT_THROW(ResizeImage(wide, 0, 1), ImageDecodeException);
  EXPECT_THROW(ResizeImage(DecodedImage{}, 4, 1), ImageDecodeException);
}

TEST(ImageDecoder, BytesOfNoImageFormatGiveNone) {
  EXPECT_FALSE(DecodeImage({}));
  const std::string text = "plain text, not an image";
  EXPECT_FALSE(DecodeImage({reinterpret_cast<const uint8_t*>(text.data()), text.size()}));
}

// The table's count bytes are 0xFF and 0xD9, and the fourteen after them lie past the end and read
// as 0. The sum, 472, exceeds 256.
TEST(ImageDecoder, JpegHuffmanTablesThatStbWouldMisreadAreRefusedBeforeItLooks) {
  // 255 + 217 codes, bare and after a fill byte: stb would write past its tables even
  // while only telling the format (the fuzz build's sanitizers see it, this build not).
  for (const std::vector<uint8_t>& jpeg : {std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0xA2, 0x00, 0xFF, 0xD9},
                                           std::vector<uint8_t>{0xFF, 0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0xA2, 0x00, 0xFF, 0xD9}}) {
    EXPECT_THROW((void)DecodeImage(jpeg), ImageDecodeException);
  }
  // A scan that uses an AC table no DHT defined: stb would read it uninitialised.
  std::vector<uint8_t> rgb(8 * 8 * 3, 120), jpeg;
  // stb delivers the JPEG in several pieces, so the callback must append rather than assign.
  stbi_write_jpg_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &jpeg, 8, 8, 3, rgb.data(), 90);
  // Shows that the untouched file decodes, so the later refusal comes from the renamed table.
  ASSERT_TRUE(DecodeImage(jpeg));
  bool renamed = false;
  for (size_t i = 0; i + 4 < jpeg.size() && !renamed; ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
      // Every table of this DHT: AC table 0 becomes AC table 2.
      const size_t end = i + 2 + ((jpeg[i + 2] << 8) | jpeg[i + 3]);
      // A DHT segment may hold several tables, each with one byte of class and id, 16 code counts
      // and then one byte per code, hence the step of 17 + codes.
      for (size_t t = i + 4; t < end;) {
        size_t codes = 0;
        for (size_t k = 1; k <= 16; ++k) codes += jpeg[t + k];
        // The high four bits are the class (1 for AC) and the low four the id. The scan header is
        // left alone and goes on asking for AC table 0.
        if (jpeg[t] == 0x10) jpeg[t] = 0x12, renamed = true;
        t += 17 + codes;
      }
    }
  }
  // Without a renamed table the rest would test nothing.
  ASSERT_TRUE(renamed);
  try {
    (void)DecodeImage(jpeg);
    ADD_FAILURE() << "decoded";
  } catch (const ImageDecodeException& e) {
    EXPECT_NE(std::string(e.what()).find("does not define"), std::string::npos) << e.what();
  }
}

TEST(ImageDecoder, BrokenPngChunksAreDecodeErrors) {
  const auto good = EncodePng(3, 2, 3, std::vector<uint8_t>(18, 77));
  ASSERT_TRUE(DecodeImage(good));
  // spoil edits a fresh copy of the good file; reason is text the exception message must contain.
  struct Case {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> spoil;
    const char* reason;
  };
  // The first three change a byte and leave the rest of the chunk as it was, so the CRC no longer
  // matches; offset 11 in IHDR is the low byte of the width. Cutting at the IDAT CRC leaves the
  // chunk 4 bytes short, and IEND + 5 leaves 5 bytes where a chunk needs at least 12.
  const std::vector<Case> cases = {
      {"IDAT CRC", [](auto& p) { p[CrcOffset(p, "IDAT")] ^= 1; }, "bad CRC"},
      {"IDAT data", [](auto& p) { p[FindChunk(p, "IDAT") + 9] ^= 0x40; }, "bad CRC"},
      {"IHDR width", [](auto& p) { p[FindChunk(p, "IHDR") + 11] = 9; }, "bad CRC"},
      {"cut inside IDAT", [](auto& p) { p.resize(CrcOffset(p, "IDAT")); }, "truncated"},
      {"cut inside a header", [](auto& p) { p.resize(FindChunk(p, "IEND") + 5); }, "chunk header"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto png = good;
    c.spoil(png);
    try {
      (void)DecodeImage(png);
      ADD_FAILURE() << "decoded";
    } catch (const ImageDecodeException& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
    // The texture entry point reports the same broken file as an empty result instead of an
    // exception.
    EXPECT_FALSE(Texture2D::Decode(png));
  }
}

TEST(ImageDecoder, AHeaderBeyondTheLimitsIsRefusedBeforeDecoding) {
  // A valid IHDR (CRC fixed up) announcing 16384 x 16384: within the per-side limit,
  // 1 GiB of RGBA in all.
  auto png = EncodePng(1, 1, 4, {1, 2, 3, 4});
  const size_t ihdr = FindChunk(png, "IHDR");
  // Width and height are the first two 4-byte fields of the IHDR data, which starts 8 bytes into
  // the chunk.
  PutBE32(&png[ihdr + 8], 16384);
  PutBE32(&png[ihdr + 12], 16384);
  // The CRC covers 4 type bytes and 13 data bytes, 17 in all. Left stale, it would make
  // CheckPngChunks throw the same exception type and the size limit would go untested.
  PutBE32(&png[ihdr + 8 + 13], static_cast<uint32_t>(crc32(0, &png[ihdr + 4], 17)));
  EXPECT_THROW((void)DecodeImage(png), ImageDecodeException);

  auto gif = MakeGif(2, 2, {{0, 0, 2, 2, {0, 0, 0, 0}}});
  // Bytes 6 to 9 hold the screen's width and height, and a GIF has no checksum to repair.
  gif[6] = gif[7] = gif[8] = gif[9] = 0xFF;  // a 65535 x 65535 screen
  EXPECT_THROW((void)DecodeImage(gif), ImageDecodeException);
}

// Indices 0, 3, 1, 2 fill the 2x2 frame row by row. Index 3 is the transparent one, so its pixel
// keeps the cleared screen, as do those the frame does not cover.
TEST(GifDecoder, CompositesTheFirstFrameAtItsOffsetOnATransparentScreen) {
  const std::vector<GifFrame> frames = {
      {1, 1, 2, 2, {0, 3, 1, 2}, /*transparent=*/3},
      {0, 0, 4, 3, std::vector<GifPixelType>(12, 3)},  // a later frame: not shown
  };
  auto texture = Texture2D::Decode(MakeGif(4, 3, frames));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->format(), TextureFormat::RGBA32);
  ASSERT_EQ(texture->width(), 4);
  ASSERT_EQ(texture->height(), 3);
  const std::vector<std::vector<Color8>> expected = {
      {kClear, kClear, kClear, kClear},
      {kClear, kRed, kClear, kClear},
      {kClear, kGreen, kBlue, kClear},
  };
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(FilePixel(*texture, x, row), expected[row][x]) << x << "," << row;
}

// Eleven rows give each of the four passes something to do. Neighbouring rows differ in colour, so
// rows stored in arrival order would show: row 8, blue, would land in row 1, which must be green.
TEST(GifDecoder, PutsTheRowsOfAnInterlacedFrameInPlace) {
  GifFrame frame{0, 0, 1, 11, {}, NO_TRANSPARENT_COLOR, true};
  for (int r = 0; r < 11; ++r) frame.indices.push_back(static_cast<GifPixelType>(r % 3));
  auto texture = Texture2D::Decode(MakeGif(1, 11, {frame}));
  ASSERT_TRUE(texture);
  const Color8 byRow[3] = {kRed, kGreen, kBlue};
  for (int r = 0; r < 11; ++r) EXPECT_EQ(FilePixel(*texture, 0, r), byRow[r % 3]) << r;
}

TEST(GifDecoder, AFrameOutsideItsScreenOrCutShortIsADecodeError) {
  // The frame would reach column and row 2 + 3 = 5 on a screen of 4.
  auto outside = MakeGif(4, 4, {{2, 2, 3, 3, std::vector<GifPixelType>(9, 0)}});
  try {
    (void)DecodeImage(outside);
    ADD_FAILURE() << "decoded";
  } catch (const ImageDecodeException& e) {
    EXPECT_NE(std::string(e.what()).find("outside its 4x4 screen"), std::string::npos) << e.what();
  }
  auto whole = MakeGif(8, 8, {{0, 0, 8, 8, std::vector<GifPixelType>(64, 1)}});
  ASSERT_TRUE(DecodeImage(whole));
  // The cut takes the trailer and the tail of the image data, so giflib runs out of bytes before
  // the frame is complete.
  whole.resize(whole.size() - 12);
  EXPECT_THROW((void)DecodeImage(whole), ImageDecodeException);
  EXPECT_FALSE(Texture2D::Decode(outside));
}
