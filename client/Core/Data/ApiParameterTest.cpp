/*
 * Checks how the parameter table replaces values, reads absent keys and clears.
 */
#include "Core/Data/ApiParameter.h"

#include <gtest/gtest.h>

namespace {

using hv::ApiParameter;

// The table is process-wide and outlives each test, so it is emptied on both sides; otherwise keys
// set in one test would be visible in the next.
class ApiParameterTest : public ::testing::Test {
 protected:
  void SetUp() override { ApiParameter::Clear(); }
  void TearDown() override { ApiParameter::Clear(); }
};

TEST_F(ApiParameterTest, SetReplacesAndAbsentKeysReadEmpty) {
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), "");
  EXPECT_FALSE(ApiParameter::IsExist("atoken"));
  ApiParameter::SetValue(ApiParameter::AtokenKey, "first");
  ApiParameter::SetValue("atoken", "second");
  EXPECT_EQ(ApiParameter::GetValue("atoken"), "second");
  EXPECT_EQ(ApiParameter::GetKeyAndValue("atoken"), "atoken=second");
  EXPECT_EQ(ApiParameter::GetKeyAndValue("uname"), "uname=");
  // An empty value still creates an entry, so the key now exists although it reads the same as
  // before.
  ApiParameter::SetValue("uname", "");
  EXPECT_TRUE(ApiParameter::IsExist("uname"));
  // Keys compare by their exact bytes.
  EXPECT_FALSE(ApiParameter::IsExist("Atoken"));
  ApiParameter::Clear();
  EXPECT_FALSE(ApiParameter::IsExist("atoken"));
}

}  // namespace
