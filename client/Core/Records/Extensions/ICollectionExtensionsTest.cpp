#include "Core/Records/Extensions/ArrayExtensions.h"
#include "Core/Records/Extensions/ICollectionExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ICollectionExtensionsTest, NullOrEmptyOnlyForNoneAndEmpty) {
  std::vector<int> empty;
  std::vector<int> one{1};
  EXPECT_TRUE(hv::ICollectionExtensions::IsNullOrEmpty<std::vector<int>>(nullptr));
  EXPECT_TRUE(hv::ICollectionExtensions::IsNullOrEmpty(&empty));
  EXPECT_FALSE(hv::ICollectionExtensions::IsNullOrEmpty(&one));
  EXPECT_TRUE(hv::ICollectionExtensions::IsNullOrEmpty(std::shared_ptr<std::vector<int>>()));
}

TEST(ArrayExtensionsTest, ForEachVisitsInIndexOrderAndRefusesNoAction) {
  std::vector<std::string> names{"a", "b", "c"};
  std::string seen;
  hv::ArrayExtensions::ForEach<std::string>(names, [&](std::string& n) { seen += n; });
  EXPECT_EQ(seen, "abc");
  EXPECT_THROW(hv::ArrayExtensions::ForEach<std::string>(names, nullptr), engine::ArgumentNullException);
}

}  // namespace
