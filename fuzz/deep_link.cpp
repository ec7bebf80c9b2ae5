// Deep links and URI resolution (client/Core/Services/DeepLink, engine/Text/Uri): a
// link's text comes from whatever opened the app. The input is a link, or, after a
// line break, a reference resolved against the base before it.

#include "FuzzCheck.h"

#include "Core/Services/DeepLink/DeepLinkService.h"
#include "engine/Text/Uri.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

namespace {

void Link(std::string_view url) {
  hv::DeepLinkEvent event;
  try {
    event.Command = hv::DeepLinkService::GetCommand(url);
    event.Parameters = hv::DeepLinkService::GetParameters(url);
  } catch (const std::exception&) {  // empty, relative or no URL at all
    return;
  }
  for (const auto& [name, values] : event.Parameters.Entries()) {
    HV_FUZZ_CHECK(event.Parameters.Find(name) == &values);
  }
  if (auto id = hv::DeepLinkService::AreaWorldId(event)) HV_FUZZ_CHECK(hv::DeepLinkService::IsWorldId(*id));
}

void Text(std::string_view text) {
  if (auto uri = engine::Uri::TryParse(text)) {
    // libcurl's normal form is a fixed point.
    auto again = engine::Uri::TryParse(uri->ToString());
    HV_FUZZ_CHECK(again.has_value());
    HV_FUZZ_CHECK(again->ToString() == uri->ToString());
  }
  HV_FUZZ_CHECK(engine::Uri::Unescape(engine::Uri::EscapeComponent(text)) == text);
  HV_FUZZ_CHECK(engine::Uri::Unescape(engine::Uri::EscapeKeepReserved(text)) == text);
  (void)engine::Uri::ParseQuery(text);
}

void Resolve(std::string_view base, std::string_view reference) {
  try {
    (void)engine::Uri::Resolve(base, reference);
  } catch (const std::exception&) {  // a base without a scheme
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Link(input);
  Text(input);
  const std::size_t nl = input.find('\n');
  if (nl == std::string_view::npos) {
    Resolve("http://a/b/c/d;p?q", input);
  } else {
    Resolve(input.substr(0, nl), input.substr(nl + 1));
  }
  return 0;
}
