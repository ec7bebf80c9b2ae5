/*
 * Pins what AvatarContentPath accepts by running a table of strings through IsSafeId and
 * IsSafePath, then checks the total length limit and the two throwing forms. An id is a single
 * plain segment; a path joins such segments with slashes, so a string can pass as a path and still
 * fail as an id.
 */
#include "Core/Players/Avatar/AvatarContentPath.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

TEST(AvatarContentPathTest, OnlyPlainIdsAndRelativePathsOfThemPass) {
  // The two flags are the expected IsSafeId and IsSafePath results, so "a/b" is {false, true}.
  struct Case {
    std::string text;
    bool id, path;
  };
  const Case cases[] = {
      {"avatar-novim_base", true, true},
      {"skin", true, true},
      {"v1.2", true, true},
      {"avatar/common/skin/avatar-sample_vrm0", false, true},
      {"avatar/thumbnail/a_256.png", false, true},
      {"", false, false},
      {"..", false, false},
      {"../x", false, false},
      {"a/../b", false, false},
      {"a/./b", false, false},
      {".hidden", false, false},
      {"a..b", false, false},
      {"a/b", false, true},
      {"/etc/passwd", false, false},
      {"a//b", false, false},
      {"a/", false, false},
      {"%2e%2e", false, false},
      {"a%2fb", false, false},
      {"a\\b", false, false},
      {"a::b", false, false},
      {"a b", false, false},
      {"a?x=1", false, false},
      {std::string("a\0b", 3), false, false},
      {"\xc3\xa9t\xc3\xa9", false, false},
      {std::string(128, 'a'), true, true},
      {std::string(129, 'a'), false, false},
      {std::string(130, 'a') + "/b", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AvatarContentPath::IsSafeId(c.text), c.id);
    EXPECT_EQ(AvatarContentPath::IsSafePath(c.text), c.path);
  }
  std::string longPath;
  for (int i = 0; i < 200; ++i) longPath += "ab/";
  // 200 times "ab/" plus "c" is 601 characters of valid segments, so the refusal comes from the
  // total length.
  EXPECT_FALSE(AvatarContentPath::IsSafePath(longPath + "c"));
  EXPECT_THROW(AvatarContentPath::RequireSafeId("../x", "collection id"), engine::FormatException);
  EXPECT_NO_THROW(AvatarContentPath::RequireSafePath("a/b", "key"));
}

}  // namespace
}  // namespace hv
