/*
 * Checks the quality mapping in both directions and the JSON form of AvatarInfo, whose non-empty
 * quality marks an uploaded avatar.
 */
#include "Core/Records/Avatar/AvatarInfo.h"
#include "Core/Records/Avatar/AvatarSettings.h"

#include <gtest/gtest.h>

namespace {

using hv::AvatarQuality;
using hv::AvatarSettings;

TEST(AvatarSettings, QualityTextsAndValuesMapBothWays) {
  EXPECT_EQ(AvatarSettings::GetQuality("v1/low"), AvatarQuality::Low);
  EXPECT_EQ(AvatarSettings::GetQuality("v1/high"), AvatarQuality::High);
  // Case matters: an upper-case text is unknown and gives None.
  EXPECT_EQ(AvatarSettings::GetQuality("V1/LOW"), AvatarQuality::None);
  EXPECT_EQ(AvatarSettings::GetQuality({}), AvatarQuality::None);
  EXPECT_EQ(AvatarSettings::GetQualityString(AvatarQuality::Low), "v1/low");
  EXPECT_EQ(AvatarSettings::GetQualityString(AvatarQuality::High), "v1/high");
  EXPECT_EQ(AvatarSettings::GetQualityString(AvatarQuality::None), "Invalid_Quality");
  // The cast makes a value no member has, to reach the default branch.
  EXPECT_EQ(AvatarSettings::GetQualityString(static_cast<AvatarQuality>(5)), "Invalid_Quality");
}

TEST(AvatarInfo, UploadedAvatarsAreThoseWithAQualityAndTheRecordTravelsByFieldName) {
  hv::AvatarInfo info{"avatar-a", "skin", "public", true, "g1", ""};
  EXPECT_FALSE(info.IsUploadAvatar());
  info.quality = "v1/high";
  EXPECT_TRUE(info.IsUploadAvatar());

  const std::string json = engine::RecordJson::ToJson(info);
  // The whole text is compared, so renaming or reordering the record's fields fails here; both
  // ends of the channel rely on the names.
  EXPECT_EQ(json,
            R"({"id":"avatar-a","type":"skin","policy":"public","is_available":true,"group":"g1","quality":"v1/high"})");
  const auto back = engine::RecordJson::FromJson<hv::AvatarInfo>(json);
  EXPECT_EQ(back.group, "g1");
  EXPECT_TRUE(back.is_available);
}

}  // namespace
