// The API answer parse (engine/Data/Proto/ProtoJson as ProtoAPIService::ToResponse
// calls it: unknown members skipped, message nesting bounded at 10). The input's first
// line names the message (ProtoMessages.h), the rest is the server's answer. A parse
// either throws FormatException or gives a message whose text reads back the same.

#include "FuzzCheck.h"
#include "ProtoMessages.h"

#include "engine/Core/Exception.h"
#include "engine/Data/Proto/ProtoJson.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t nl = input.find('\n');
  if (nl == std::string_view::npos) return 0;
  const auto* descriptor = hv::fuzz::Pick(input.substr(0, nl));
  engine::ProtoJsonParseOptions options;
  options.recursionLimit = 10;  // ProtoAPIService::ToResponse's bound

  auto message = hv::fuzz::New(descriptor);
  try {
    engine::ProtoJson::Parse(input.substr(nl + 1), *message, options);
  } catch (const engine::FormatException&) {
    return 0;
  }
  std::string text;
  try {
    text = engine::ProtoJson::Format(*message);
  } catch (const engine::FormatException&) {
    // A value the JSON form cannot hold (a timestamp past year 9999 read as seconds).
    return 0;
  }
  auto again = hv::fuzz::New(descriptor);
  engine::ProtoJson::Parse(text, *again, options);
  HV_FUZZ_CHECK(engine::ProtoJson::Format(*again) == text);
  engine::ProtoJsonFormatOptions spaced;
  spaced.layout = engine::ProtoJsonLayout::Spaced;
  (void)engine::ProtoJson::Format(*again, spaced);
  return 0;
}
