// The web-view bridge's readers of page texts: the browser engine's envelope (key,
// activation, origin), the command line (segments, blanks, placeholders), the console
// logger's report and network-record formatting with its redaction, and the battle
// page's JSON. A page is outside input: none of them may
// crash, and a command's argument is never longer than the text it came from.

#include "FuzzCheck.h"

#include "Core/Services/WebView/BattleActionMessage.h"
#include "Core/Services/WebView/WebViewCommandLine.h"
#include "Core/Services/WebView/WebViewLogger.h"

#include "engine/WebView/BridgeEnvelope.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The envelope: a text comes out only with the key and the shown origin, and is a tail of the input.
  static constexpr std::string_view kKey = "0123456789abcdef0123456789abcdef";
  for (bool input : {false, true}) {
    const auto message = engine::webview_internal::ReadBridgeEnvelope(text, kKey, "http://127.0.0.1:9000", input);
    if (message) {
      HV_FUZZ_CHECK(text.starts_with(kKey) && text.ends_with(message->text));
      HV_FUZZ_CHECK(text.substr(kKey.size() + 1).starts_with("http://127.0.0.1:9000\n"));
      HV_FUZZ_CHECK(!message->userAction || input);
    }
  }
  HV_FUZZ_CHECK(engine::webview_internal::OriginOf(text).size() <= text.size());
  if (auto line = hv::WebViewCommandLine::Read(text)) {
    HV_FUZZ_CHECK(line->argument.size() <= text.size());
    HV_FUZZ_CHECK(!line->word.empty() && line->word.find(' ') == std::string::npos);
    HV_FUZZ_CHECK(line->type == hv::WebViewReceiveCommand::GetType(line->word));
  }
  const size_t split = text.find('\n');
  const std::string type(text.substr(0, split));
  const std::string body(split == std::string_view::npos ? std::string_view() : text.substr(split + 1));
  const std::string formatted = hv::WebViewLogger::FormatLogMessage({type, body});
  const std::string redacted = hv::WebViewLogger::Redact(formatted);
  // Every token member left in a line is redacted.
  static constexpr std::string_view kMember = "\"atoken\":\"";
  for (size_t at = redacted.find(kMember); at != std::string::npos; at = redacted.find(kMember, at + 1)) {
    const char before = at == 0 ? ' ' : redacted[at - 1];
    const bool wholeName = !std::isalnum(static_cast<unsigned char>(before)) && before != '_' && before != '-';
    HV_FUZZ_CHECK(!wholeName || redacted.compare(at + kMember.size(), 10, "[redacted]") == 0);
  }
  if (auto api = hv::WebViewLogger::ExtractProtoApiData(body)) {
    HV_FUZZ_CHECK(!api->command.empty());
    if (api->data && !api->data->empty()) HV_FUZZ_CHECK(body.find(*api->data) != std::string::npos);
  }
  (void)hv::BattleActionMessage::FromJson(text);
  return 0;
}
