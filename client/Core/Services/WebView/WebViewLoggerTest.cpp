// The console logger: the line each report gives, the game-API body reading and the
// secrets that never reach the log.

#include "Core/Services/WebView/WebViewLogger.h"

#include <gtest/gtest.h>

#include <string>

namespace hv {
namespace {

TEST(WebViewLoggerTest, EachReportGivesItsLine) {
  struct Case {
    std::string type;
    std::string data;
    std::string line;
  };
  const std::string longText(3001, 'x');
  const std::string exact(3000, 'y');
  const Case cases[] = {
      {"console.error", "boom at line 3", "boom at line 3"},
      {"console.log", R"({"url":"http://a/b"})", R"({"url":"http://a/b"})"},
      {"webview.ready", "WebView logger initialized", "WebView logger initialized"},
      {"xhr.response", R"({"method":"GET","url":"https://h/x/api","status":200,"duration":"35ms"})",
       "GET api [200] (35ms)"},
      {"fetch.request", "not json", "not json"},
      {"fetch.request", R"({"method":"POST"})", R"({"method":"POST"})"},
      {"xhr.request", R"({"method":"GET","url":"https://h/dir/"})", "GET "},
      {"xhr.request", R"({"method":"GET","url":"noslash"})", "GET noslash"},
      {"fetch.request", R"({"method":"POST","url":"https://h/api","body":"{\"x\":1}"})",
       "POST api\n  Request: {\"x\":1}"},
      {"fetch.request",
       R"({"method":"POST","url":"https://h/api","body":"{\"command\":\"Get\",\"data\":{\"a\":{\"b\":1},\"c\":2}}"})",
       "POST api\n  <color=cyan>Command: Get</color>\n  Request Data: {\"a\":{\"b\":1},\"c\":2}"},
      {"fetch.request", R"({"method":"POST","url":"https://h/api","requestBody":"plain"})",
       "POST api\n  Request: plain"},
      {"fetch.response", R"({"method":"GET","url":"https://h/p","responseText":")" + longText + R"("})",
       "GET p\n  Response: " + std::string(3000, 'x') + "... (truncated)"},
      {"fetch.response", R"({"method":"GET","url":"https://h/p","responseText":")" + exact + R"("})",
       "GET p\n  Response: " + exact},
      {"fetch.error", R"({"method":"GET","url":"https://h/p","error":"Network Error","duration":"3ms"})",
       "GET p (3ms)\n  Error: Network Error"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WebViewLogger::FormatLogMessage({c.type, c.data}), c.line) << c.type << " " << c.data.substr(0, 80);
  }
}

TEST(WebViewLoggerTest, ApiBodiesGiveTheirCommandAndTheirWholeDataObject) {
  auto nested = WebViewLogger::ExtractProtoApiData(R"({"command":"C","data":{"x":{"y":{}}},"z":1})");
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->command, "C");
  EXPECT_EQ(nested->data, R"({"x":{"y":{}}})");
  auto noData = WebViewLogger::ExtractProtoApiData(R"({"command":"C"})");
  ASSERT_TRUE(noData);
  EXPECT_FALSE(noData->data);
  for (const char* none : {R"({"data":{}})", R"({"command":""})", " {\"command\":\"C\"}", "[]", "{bad"}) {
    EXPECT_FALSE(WebViewLogger::ExtractProtoApiData(none)) << none;
  }
}

TEST(WebViewLoggerTest, SecretsAreRedactedWhereverTheyStand) {
  const std::pair<std::string, std::string> cases[] = {
      {R"({"atoken":"s3cr\"et","n":1})", R"({"atoken":"[redacted]","n":1})"},
      {R"({"accessToken": "abc"})", R"({"accessToken": "[redacted]"})"},
      {R"({\"access_token\":\"abc\",\"k\":2})", R"({\"access_token\":\"[redacted]\",\"k\":2})"},
      {"GET cb?code=xyz&state=1", "GET cb?code=[redacted]&state=1"},
      {"Authorization: Bearer abc.def\nnext", "Authorization: [redacted]\nnext"},
      {R"({"code":1234})", R"({"code":[redacted]})"},
      {R"({"Authorization":"Bearer q"})", R"({"Authorization":"[redacted]"})"},
      {R"({"barcode":"keep","decoder":1})", R"({"barcode":"keep","decoder":1})"},
      {"enter the code now", "enter the code now"},
  };
  for (const auto& [text, redacted] : cases) EXPECT_EQ(WebViewLogger::Redact(text), redacted) << text;
  // A whole report: the token in a request body never reaches the line.
  const std::string line = WebViewLogger::Redact(WebViewLogger::FormatLogMessage(
      {"fetch.request",
       R"({"method":"POST","url":"https://h/api","body":"{\"command\":\"Get\",\"data\":{\"atoken\":\"T0KEN\"}}"})"}));
  EXPECT_EQ(line.find("T0KEN"), std::string::npos) << line;
}

}  // namespace
}  // namespace hv
