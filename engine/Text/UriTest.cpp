/*
 * Pins down the behaviour of Uri through its public functions: reference resolution, parsing into
 * components, percent-encoding and query splitting. Failures are expected as
 * engine::FormatException from Parse and Resolve, and as an empty optional from TryParse. Expected
 * values are exact strings, so a change in hex letter case, slash handling or the order of
 * decoding shows up here.
 */
#include "engine/Core/Exception.h"
#include "engine/Text/Uri.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

TEST(UriTest, ResolvesEveryRfc3986Section54Example) {
  // Its last segment "d;p" and its query make the cases differ: a relative path replaces both,
  // "?y" replaces just the query, and "#s" keeps both.
  constexpr const char* base = "http://a/b/c/d;p?q";
  struct Case {
    const char* reference;
    const char* expected;
  } cases[] = {
      // 5.4.1 normal examples
      {"g:h", "g:h"},
      {"g", "http://a/b/c/g"},
      {"./g", "http://a/b/c/g"},
      {"g/", "http://a/b/c/g/"},
      {"/g", "http://a/g"},
      {"//g", "http://g"},
      {"?y", "http://a/b/c/d;p?y"},
      {"g?y", "http://a/b/c/g?y"},
      {"#s", "http://a/b/c/d;p?q#s"},
      {"g#s", "http://a/b/c/g#s"},
      {"g?y#s", "http://a/b/c/g?y#s"},
      {";x", "http://a/b/c/;x"},
      {"g;x", "http://a/b/c/g;x"},
      {"g;x?y#s", "http://a/b/c/g;x?y#s"},
      {"", "http://a/b/c/d;p?q"},
      {".", "http://a/b/c/"},
      {"./", "http://a/b/c/"},
      {"..", "http://a/b/"},
      {"../", "http://a/b/"},
      {"../g", "http://a/b/g"},
      {"../..", "http://a/"},
      {"../../", "http://a/"},
      {"../../g", "http://a/g"},
      // 5.4.2 abnormal examples
      {"../../../g", "http://a/g"},
      {"../../../../g", "http://a/g"},
      {"/./g", "http://a/g"},
      {"/../g", "http://a/g"},
      {"g.", "http://a/b/c/g."},
      {".g", "http://a/b/c/.g"},
      {"g..", "http://a/b/c/g.."},
      {"..g", "http://a/b/c/..g"},
      {"./../g", "http://a/b/g"},
      {"./g/.", "http://a/b/c/g/"},
      {"g/./h", "http://a/b/c/g/h"},
      {"g/../h", "http://a/b/c/h"},
      {"g;x=1/./y", "http://a/b/c/g;x=1/y"},
      {"g;x=1/../y", "http://a/b/c/y"},
      {"g?y/./x", "http://a/b/c/g?y/./x"},
      {"g?y/../x", "http://a/b/c/g?y/../x"},
      {"g#s/./x", "http://a/b/c/g#s/./x"},
      {"g#s/../x", "http://a/b/c/g#s/../x"},
      {"http:g", "http:g"},  // strict parser
  };
  // Streams the reference into the failure message, in quotes so that the empty one is still
  // visible.
  for (const Case& c : cases) EXPECT_EQ(Uri::Resolve(base, c.reference), c.expected) << '"' << c.reference << '"';
  // Covers the merge with an authority and an empty base path, where the slash has to be inserted
  // or the host would run into "master".
  EXPECT_EQ(Uri::Resolve("https://cdn.test", "master/screen.json"), "https://cdn.test/master/screen.json");
  EXPECT_THROW(Uri::Resolve("relative/base", "g"), engine::FormatException);
}

TEST(UriTest, ParsesAbsoluteUrlsIntoComponents) {
  // The upper-case scheme checks normalisation, while "%26" in the query checks that components
  // are not decoded on the way out.
  const Uri u = Uri::Parse("HTTPS://cdn.example.test:8443/w/1/field.json?v=2&x=%26#top");
  EXPECT_EQ(u.Scheme(), "https");
  EXPECT_EQ(u.Host(), "cdn.example.test");
  EXPECT_EQ(u.Port(), 8443);
  EXPECT_TRUE(u.HasExplicitPort());
  EXPECT_EQ(u.Path(), "/w/1/field.json");
  EXPECT_EQ(u.Query(), "v=2&x=%26");
  EXPECT_EQ(u.Fragment(), "top");

  const Uri plain = Uri::Parse("http://a.test");
  // Port 80 comes from the scheme's default, so the port is known although HasExplicitPort is
  // false. The path "/" is likewise supplied by libcurl.
  EXPECT_EQ(plain.Port(), 80);
  EXPECT_FALSE(plain.HasExplicitPort());
  EXPECT_EQ(plain.Path(), "/");
  EXPECT_FALSE(plain.HasQuery());
  EXPECT_FALSE(plain.HasFragment());
  EXPECT_EQ(Uri::Parse("file:///tmp/a%20b.txt").Path(), "/tmp/a%20b.txt");

  // Empty text, a missing scheme, a missing host, a port above 65535 and a space in the host. Both
  // entry points are tried on each so that they cannot drift apart.
  for (const char* bad : {"", "no-scheme/path", "http://", "http://host:99999/", "http://exa mple.test/"}) {
    EXPECT_FALSE(Uri::TryParse(bad).has_value()) << bad;
    EXPECT_THROW(Uri::Parse(bad), engine::FormatException) << bad;
  }
}

TEST(UriTest, EncodesAndDecodesPercentEscapes) {
  EXPECT_EQ(Uri::EscapeComponent("a b&c=d/é~"), "a%20b%26c%3Dd%2F%C3%A9~");
  EXPECT_EQ(Uri::EscapeKeepReserved("http://h/a b?q=1&r=é#f"), "http://h/a%20b?q=1&r=%C3%A9#f");
  EXPECT_EQ(Uri::EscapeKeepReserved("100%"), "100%25");
  // The lower-case "%2f" checks that decoding accepts either case, although Escape writes upper
  // case.
  EXPECT_EQ(Uri::Unescape("a%20b%2fc%C3%A9"), "a b/cé");
  EXPECT_EQ(Uri::Unescape("100%", false), "100%");
  // "%zz" has no hex digits and "%4" is one digit short; both must come through unchanged.
  EXPECT_EQ(Uri::Unescape("%zz%4"), "%zz%4");
  EXPECT_EQ(Uri::Unescape("a+b"), "a+b");
  EXPECT_EQ(Uri::Unescape("a+b", true), "a b");
  // A round trip over multi-byte characters plus '+', '&' and '%', which would be altered if they
  // were left unescaped or decoded twice.
  EXPECT_EQ(Uri::Unescape(Uri::EscapeComponent("日本 😀 +&%")), "日本 😀 +&%");
}

TEST(UriTest, SplitsQueryBeforeDecodingOnce) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Decoding before splitting would cut "a%26b" in two. "x" and "y=" give the same pair shape, so
  // the result does not tell a missing '=' from an empty value.
  EXPECT_EQ(Uri::ParseQuery("?q=a%26b&x&y=&z=1=2"), (Pairs{{"q", "a&b"}, {"x", ""}, {"y", ""}, {"z", "1=2"}}));
  // "%2526" must stop at "%26" after one decoding. The line also covers a repeated name, an empty
  // part between two '&', and an encoded '=' that must not act as the separator.
  EXPECT_EQ(Uri::ParseQuery("k=%2526&k=two+words&&%3D=%3D"), (Pairs{{"k", "%26"}, {"k", "two words"}, {"=", "="}}));
  EXPECT_TRUE(Uri::ParseQuery("").empty());
  EXPECT_TRUE(Uri::ParseQuery("?").empty());
}

}  // namespace
}  // namespace engine
