/*
 * Checks the CPU side of textures through their public calls: decoding and encoding, crop, resize,
 * copy, raw data swap and destruction. Source images are written with stb_image_write, so decoding
 * is tested on files that EncodeToPNG did not make. Pixel values often depend on their position,
 * so that a wrong row or channel order shows up as a wrong number. The last test also covers
 * RenderTexture and the live count that it shares with Texture2D.
 */
#include "engine/Core/Exception.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

using namespace engine;

namespace {

// A directory for one test, removed with its contents at the end of the scope, also when a failed
// ASSERT returns early.
class TempDir {
 public:
  TempDir() {
    // The random number keeps test processes that run at the same time out of each other's files.
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("hv_texture_test_" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Binary mode, so that no byte of an image is translated as a line ending. A file that does not
// open gives an empty vector.
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A 3x2 image, top row first as files store it: each pixel's channels are
// (10·x + 100·row, 50, 200, 128) cut to the channel count.
std::vector<uint8_t> FileRows(int comp) {
  std::vector<uint8_t> px;
  for (int row = 0; row < 2; ++row)
    for (int x = 0; x < 3; ++x) {
      // The largest first channel is 10·2 + 100·1 = 120, so the cast to a byte loses nothing.
      const uint8_t all[4] = {static_cast<uint8_t>(10 * x + 100 * row), 50, 200, 128};
      // Two channels mean grey and alpha, so the second value is all[3]; the first two of the four
      // would store 50 as the alpha.
      if (comp == 2) {
        px.insert(px.end(), {all[0], all[3]});
      } else {
        px.insert(px.end(), all, all + comp);
      }
    }
  return px;
}

}  // namespace

TEST(Texture2D, LoadsPngAndJpegFilesOfEveryChannelLayout) {
  TempDir dir;
  struct Case {
    const char* file;
    int comp;
    bool jpeg;
    TextureFormat format;
  };
  const Case cases[] = {
      {"grey.png", 1, false, TextureFormat::RGB24},   {"greyalpha.png", 2, false, TextureFormat::RGBA32},
      {"rgb.png", 3, false, TextureFormat::RGB24},    {"rgba.png", 4, false, TextureFormat::RGBA32},
      {"grey.jpg", 1, true, TextureFormat::RGB24},    {"rgb.jpg", 3, true, TextureFormat::RGB24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = (dir / c.file).string();
    auto rows = FileRows(c.comp);
    // The last argument differs: quality (100) for JPEG, bytes per row for PNG, here 3 pixels
    // times the channel count as the rows have no padding.
    const int ok = c.jpeg ? stbi_write_jpg(path.c_str(), 3, 2, c.comp, rows.data(), 100)
                          : stbi_write_png(path.c_str(), 3, 2, c.comp, rows.data(), 3 * c.comp);
    ASSERT_TRUE(ok);
    auto tex = Texture2D::Decode(ReadFile(path));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->format(), c.format);
    // Texture row 0 is the file's bottom row (row 1): first channel 100 + 10·x.
    const Color8 p = tex->GetPixel32(2, 0);
    // JPEG is lossy even at quality 100, so its values may be slightly off; PNG must match
    // exactly.
    const int tolerance = c.jpeg ? 6 : 0;
    EXPECT_NEAR(p.r, 120, tolerance);
    EXPECT_NEAR(tex->GetPixel32(0, 1).r, 0, tolerance);
    if (c.comp >= 3) {
      EXPECT_NEAR(p.g, 50, tolerance);
      EXPECT_NEAR(p.b, 200, tolerance);
    } else {
      EXPECT_EQ(p.g, p.r);  // grey widened to RGB
      EXPECT_EQ(p.b, p.r);
    }
    // Only the layouts with alpha carry the 128; a texture without an alpha channel reads as
    // opaque.
    EXPECT_EQ(p.a, (c.comp == 2 || c.comp == 4) ? 128 : 255);
  }
}

TEST(Texture2D, RejectsBytesThatAreNotAnImageAndKeepsItsPixels) {
  EXPECT_EQ(Texture2D::Decode(std::vector<uint8_t>{1, 2, 3, 4, 5}), nullptr);
  EXPECT_EQ(Texture2D::Decode(std::vector<uint8_t>{}), nullptr);
  // A Huffman table of 255 + 217 codes, more than a JPEG table can hold, with the
  // start marker bare or after a fill byte: refused before the decoder writes past its
  // tables (the fuzz build's sanitizers see that write).
  EXPECT_EQ(Texture2D::Decode(std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0xA2, 0x00, 0xFF, 0xD9}), nullptr);
  EXPECT_EQ(Texture2D::Decode(std::vector<uint8_t>{0xFF, 0xFF, 0xD8, 0xFF, 0xC4, 0x01, 0xA2, 0x00, 0xFF, 0xD9}), nullptr);
  auto tex = Texture2D::Create(2, 2);
  tex->SetPixel(1, 1, Color::Red());
  // Begins like a PNG signature but goes wrong after the fourth byte.
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 0};
  EXPECT_FALSE(tex->LoadImage(junk));
  // The failed load must leave both the size and the red pixel as they were.
  EXPECT_EQ(tex->width(), 2);
  EXPECT_EQ(tex->GetPixel32(1, 1), Color8(255, 0, 0, 255));
}

TEST(Texture2D, PngEncodeDecodeRoundTripKeepsEveryPixel) {
  for (auto format : {TextureFormat::RGBA32, TextureFormat::RGB24, TextureFormat::Alpha8}) {
    auto tex = Texture2D::Create(5, 3, format);
    std::vector<Color8> px;
    for (int i = 0; i < 15; ++i)
      px.push_back(Color8(static_cast<uint8_t>(i * 17), static_cast<uint8_t>(255 - i), 7, static_cast<uint8_t>(i * 9)));
    tex->SetPixels32(px);
    auto back = Texture2D::Decode(tex->EncodeToPNG());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 5);
    EXPECT_EQ(back->height(), 3);
    // Compared with what the texture holds, not with px: RGB24 and Alpha8 drop some channels
    // already in SetPixels32.
    EXPECT_EQ(back->GetPixels32(), tex->GetPixels32());
  }
}

TEST(Texture2D, CropTakesRowsFromTheBottomInTheSourceFormat) {
  auto tex = Texture2D::Create(4, 4, TextureFormat::RGB24);
  // Red is x + 4·y, so each value names its pixel: (1, 1) holds 5 and (2, 2) holds 10.
  for (int i = 0; i < 16; ++i) tex->SetPixel(i % 4, i / 4, Color8(static_cast<uint8_t>(i), 0, 0, 255).ToColor());
  auto part = tex->Crop(1, 1, 2, 2);
  EXPECT_EQ(part->format(), TextureFormat::RGB24);
  std::vector<uint8_t> reds;
  for (auto c : part->GetPixels32()) reds.push_back(c.r);
  EXPECT_EQ(reds, (std::vector<uint8_t>{5, 6, 9, 10}));
  // Columns 3 and 4 are asked for, but the last column is 3.
  EXPECT_THROW(tex->Crop(3, 0, 2, 1), ArgumentOutOfRangeException);
}

TEST(Texture2D, ResizeGivesTheAskedSizeInRgba32AndCopyIsIndependent) {
  auto tex = Texture2D::Create(8, 4, TextureFormat::RGB24, /*mipChain=*/true);
  // One colour throughout, so filtering cannot change it and the resized pixel can be compared
  // exactly.
  tex->SetPixels(std::vector<Color>(32, Color(0.f, 1.f, 0.f, 1.f)));
  auto small = tex->Resized(3, 5);
  EXPECT_EQ(small->width(), 3);
  EXPECT_EQ(small->height(), 5);
  EXPECT_EQ(small->format(), TextureFormat::RGBA32);
  EXPECT_EQ(small->GetPixel32(1, 2), Color8(0, 255, 0, 255));
  // 8x4, 4x2, 2x1 and 1x1 make four levels.
  EXPECT_EQ(tex->mipmapCount(), 4);

  auto copy = tex->Copy(/*linear=*/true);
  copy->SetPixel(0, 0, Color::Red());
  EXPECT_TRUE(copy->isLinear());
  EXPECT_EQ(tex->GetPixel32(0, 0), Color8(0, 255, 0, 255));
  EXPECT_NE(copy->GetInstanceID(), tex->GetInstanceID());
}

TEST(Texture2D, SwappedRawDataBecomesThePixelsAndTheEarlierOnesComeBack) {
  auto tex = Texture2D::Create(2, 1, TextureFormat::RGBA32, false);
  tex->SetPixels32(std::vector<Color8>{Color8(1, 2, 3, 4), Color8(5, 6, 7, 8)});
  std::vector<uint8_t> picture{10, 20, 30, 40, 50, 60, 70, 80};
  tex->SwapRawTextureData(picture);
  EXPECT_EQ(tex->GetPixel32(1, 0), Color8(50, 60, 70, 80));
  EXPECT_EQ(picture, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));

  // The texture needs 2 · 1 · 4 = 8 bytes, so 4 are refused.
  std::vector<uint8_t> wrong(4, 9);
  EXPECT_THROW(tex->SwapRawTextureData(wrong), ArgumentException);
  EXPECT_EQ(wrong.size(), 4u) << "nothing taken";
  // Still the picture from the successful swap.
  EXPECT_EQ(tex->GetPixel32(0, 0), Color8(10, 20, 30, 40));
}

TEST(Texture2D, DestroyedTexturesReadAsGoneAndTheLiveCountReturns) {
  // Later counts are taken relative to this one, since other textures may already be alive.
  const int before = Texture::LiveCount();
  {
    auto a = Texture2D::Create(4, 4);
    auto b = a->Copy(false);
    auto target = std::make_shared<RenderTexture>(16, 16);
    EXPECT_TRUE(target->Create());
    // One each for a, b and target.
    EXPECT_EQ(Texture::LiveCount(), before + 3);

    a->Destroy();
    EXPECT_FALSE(a->IsAlive());
    EXPECT_FALSE(a->isReadable());
    EXPECT_THROW(a->GetPixel32(0, 0), InvalidOperationException);
    a->Destroy();  // twice is harmless
    // Destroy takes a off the count at once, although the pointer is still held, and the second
    // call does not take it off again.
    EXPECT_EQ(Texture::LiveCount(), before + 2);
    EXPECT_TRUE(b->IsAlive());

    // Headless, nothing draws into it: it reads back transparent black of its size.
    {
      auto pixels = target->ReadPixels();
      EXPECT_EQ(pixels->width(), 16);
      EXPECT_EQ(pixels->GetPixel32(3, 3), Color8(0, 0, 0, 0));
    }
    // The texture that ReadPixels returned was freed with its block.
    EXPECT_EQ(Texture::LiveCount(), before + 2);
    target->Destroy();
    EXPECT_FALSE(target->IsCreated());
    // Destroy is final for a render texture: Create cannot bring it back.
    EXPECT_FALSE(target->Create());
    EXPECT_THROW(target->ReadPixels(), InvalidOperationException);
  }
  // b was never destroyed: releasing the last pointer frees it too.
  EXPECT_EQ(Texture::LiveCount(), before);
}
