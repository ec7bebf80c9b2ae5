/*
 * Pins the byte layout with four samples, then the empty result for a destroyed clip.
 */
#include "Core/Records/Extensions/AudioClipExtension.h"

#include <gtest/gtest.h>

namespace hv {
namespace {

TEST(AudioClipExtension, WritesEachSampleAsA32BitLittleEndianIntegerOf16BitRange) {
  engine::AudioClip clip("c", 2, 100, {0.5f, -1.f, 0.f, 1.f});
  // 0.5 × 32767 is 16383.5, truncated to 16383, or 0x3FFF, stored low byte first.
  EXPECT_EQ(AudioClipExtension::GetByteData(clip),
            (std::vector<uint8_t>{0xFF, 0x3F, 0x00, 0x00, 0x01, 0x80, 0xFF, 0xFF,  // 16383, -32767
                                  0x00, 0x00, 0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00}));
  clip.Destroy();
  EXPECT_TRUE(AudioClipExtension::GetByteData(clip).empty());
}

}  // namespace
}  // namespace hv
