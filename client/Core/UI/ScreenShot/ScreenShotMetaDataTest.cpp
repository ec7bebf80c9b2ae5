/*
 * Checks which players become subjects and that tags are read from the shared list at the time of
 * the call, not when the metadata is created.
 */
#include "Core/UI/ScreenShot/ScreenShotMetaData.h"

#include <gtest/gtest.h>

namespace {

using hv::PlayerSubjectData;
using hv::ScreenShotMetaData;

TEST(ScreenShotMetaData, PlayersWithoutATwitterIdAreNoSubjects) {
  hv::UserData user;
  EXPECT_EQ(PlayerSubjectData::Create(&user), nullptr);
  EXPECT_EQ(PlayerSubjectData::Create(nullptr), nullptr);
  user.SetTwitterId("tw1");
  auto subject = PlayerSubjectData::Create(&user);
  ASSERT_NE(subject, nullptr);
  EXPECT_EQ(subject->SubjectType(), hv::SubjectType::Player);
  EXPECT_EQ(subject->GetTags(), std::vector<std::string>{"tw1"});
}

TEST(ScreenShotMetaData, TagsFollowTheSubjectsInOrderAsTheyAreWhenRead) {
  // The list is empty when handed over and filled only afterwards, so a copy taken at creation
  // would fail the later checks.
  auto subjects = std::make_shared<std::vector<std::shared_ptr<hv::ICameraSubjectData>>>();
  auto meta = ScreenShotMetaData::Create("novim-skyland", "me", subjects);
  EXPECT_EQ(meta->LocationData().AreaId, "novim-skyland");
  EXPECT_EQ(meta->PhotographerData().TwitterId, "me");
  EXPECT_TRUE(meta->GetTags().empty());

  // The ids are deliberately out of alphabetical order, so sorted tags would not pass.
  for (const char* id : {"b", "a", "c"}) subjects->push_back(std::make_shared<PlayerSubjectData>(id));
  EXPECT_EQ(meta->CameraSubjectDataArray(), subjects);  // the array itself, not a copy
  EXPECT_EQ(meta->GetTags(), (std::vector<std::string>{"b", "a", "c"}));
}

}  // namespace
