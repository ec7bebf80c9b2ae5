#pragma once
// Golden images for the UI pass's tests: a frame read back from a GL context is
// compared with a PNG under engine/UI/GL/testdata/, with a tolerance for the small
// differences of rasterisers (a pixel differs when a channel is off by more than 8;
// up to 0.5% of the pixels may differ). HV_UPDATE_GOLDENS=1 writes the frame as the
// new golden instead; a missing golden fails, saying how to make it. A failed comparison writes the frame beside the
// test's working folder as <name>.actual.png for a look.

#include "engine/Math/Color.h"
#include "engine/Render/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace engine::testing {

// RGBA8 rows top first (GlContext::ReadPixels) to a texture (rows bottom first).
inline std::shared_ptr<Texture2D> FrameToTexture(const std::vector<uint8_t>& topFirst, int w, int h) {
  auto t = Texture2D::Create(w, h);
  std::vector<Color8> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const size_t src = (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
      px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          Color8(topFirst[src], topFirst[src + 1], topFirst[src + 2], topFirst[src + 3]);
    }
  }
  t->SetPixels32(px);
  return t;
}

inline ::testing::AssertionResult MatchesGolden(const std::string& name, const std::vector<uint8_t>& topFirst, int w,
                                                int h) {
  const std::filesystem::path golden =
      std::filesystem::path(HV_SOURCE_ROOT) / "engine/UI/GL/testdata" / (name + ".png");
  auto frame = FrameToTexture(topFirst, w, h);
  const char* update = std::getenv("HV_UPDATE_GOLDENS");
  if (update && std::string(update) == "1") {
    const auto png = frame->EncodeToPNG();
    std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                  static_cast<std::streamsize>(png.size()));
    return ::testing::AssertionSuccess() << "golden written";
  }
  std::ifstream in(golden, std::ios::binary);
  if (!in) {
    return ::testing::AssertionFailure() << "no golden " << golden << " (run the test with HV_UPDATE_GOLDENS=1 to make it)";
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto want = Texture2D::Decode(bytes);
  if (!want || want->width() != w || want->height() != h) {
    return ::testing::AssertionFailure() << "golden " << golden << " does not decode or has another size";
  }
  const auto a = frame->GetPixels32();
  const auto b = want->GetPixels32();
  size_t differing = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int d = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                            std::abs(a[i].a - b[i].a)});
    if (d > 8) ++differing;
  }
  if (differing * 200 <= a.size()) return ::testing::AssertionSuccess();
  const auto png = frame->EncodeToPNG();
  const std::string actual = name + ".actual.png";
  std::ofstream(actual, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
  return ::testing::AssertionFailure() << differing << " of " << a.size() << " pixels differ from " << golden
                                       << " (frame written to " << std::filesystem::absolute(actual) << ")";
}

}  // namespace engine::testing
