/*
 * Checks the static parameter calls against the table of a test-scoped locator, covering
 * replacement, absent and empty values, clearing and a locator restart.
 */
#include "Core/Records/Server/ApiParameter.h"

#include "Base/ServiceLocatorTestScope.h"

#include <gtest/gtest.h>

namespace {

using hv::ApiParameter;

class ApiParameterTest : public ::testing::Test {
 protected:
  hv::testing::ServiceLocatorTestScope services;
};

TEST_F(ApiParameterTest, SetReplacesAndAbsentKeysReadEmpty) {
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), "");
  EXPECT_FALSE(ApiParameter::IsExist("atoken"));
  ApiParameter::SetValue(ApiParameter::AtokenKey, "first");
  ApiParameter::SetValue("atoken", "second");
  EXPECT_EQ(ApiParameter::GetValue("atoken"), "second");
  EXPECT_EQ(ApiParameter::GetKeyAndValue("atoken"), "atoken=second");
  // An absent key still gives its name and the equals sign, since GetValue supplies empty text.
  EXPECT_EQ(ApiParameter::GetKeyAndValue("uname"), "uname=");
  // An empty value makes an entry all the same, so IsExist tells it from an absent key while
  // GetValue cannot.
  ApiParameter::SetValue("uname", "");
  EXPECT_TRUE(ApiParameter::IsExist("uname"));
  // Keys compare by their exact bytes.
  EXPECT_FALSE(ApiParameter::IsExist("Atoken"));
  ApiParameter::Clear();
  EXPECT_FALSE(ApiParameter::IsExist("atoken"));
}

TEST_F(ApiParameterTest, AFreshLocatorHasNoValuesAndReadingMakesNoTable) {
  ApiParameter::SetValue(ApiParameter::AtokenKey, "kept until the restart");
  hv::ServiceLocator::Shutdown();
  EXPECT_EQ(ApiParameter::GetValue(ApiParameter::AtokenKey), "");
  EXPECT_FALSE(ApiParameter::IsExist(ApiParameter::AtokenKey));
  // Clear must not make a table either, or the TryGet below would find one.
  ApiParameter::Clear();
  EXPECT_EQ(hv::ServiceLocator::TryGet<hv::ApiParameterTable>(), nullptr);
}

}  // namespace
