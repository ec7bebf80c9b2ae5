#include "Core/Records/Extensions/QueryParameterChecker.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

using hv::QueryParameterChecker;

TEST(QueryParameterCheckerTest, ReadsOneParameterOfTheQuery) {
  struct Case {
    const char* url;
    const char* key;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"https://web.example.test/clan?a=1&b=2&a=3", "a", "3"},
      {"https://web.example.test/clan?a=1&b=2&a=3", "c", std::nullopt},
      {"https://web.example.test/clan?a=1&b", "b", ""},
      {"https://web.example.test/clan?x=y=z", "x", "y"},
      {"https://web.example.test/clan?name=J%C3%BCrgen%20K", "name", "Jürgen K"},
      {"https://web.example.test/clan", "a", std::nullopt},
      {"https://web.example.test/clan?", "a", std::nullopt},
      {"", "a", std::nullopt},
      {"https://web.example.test/clan?a=1", "", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(QueryParameterChecker::GetQueryParameter(c.url, c.key), c.expected) << c.url << " " << c.key;
  }
}

TEST(QueryParameterCheckerTest, EncodedSeparatorsStayInsideTheirValueAndAreDecodedOnce) {
  const char* url = "https://web.example.test/open?next=a%26admin%3D1&code=%2541";
  EXPECT_EQ(QueryParameterChecker::GetQueryParameter(url, "next"), "a&admin=1");
  EXPECT_EQ(QueryParameterChecker::GetQueryParameter(url, "admin"), std::nullopt);
  EXPECT_EQ(QueryParameterChecker::GetQueryParameter(url, "code"), "%41");
}

TEST(QueryParameterCheckerTest, RelativeTextIsAFormatError) {
  EXPECT_ANY_THROW(QueryParameterChecker::GetQueryParameter("clan?a=1", "a"));
}

}  // namespace
