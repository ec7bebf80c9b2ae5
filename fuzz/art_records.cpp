// What the media frames and screens read from outside: the first bytes and addresses
// of media files (client/Core/World/Art/ArtData.h), the MP4 header probe
// (engine/Media/VideoDecoder.h), and the payloads of the Auction and Avatar_Count room
// records and the stored screen-sound preference. Each either throws its documented
// error and nothing else, or gives a value that writes back to itself.

#include "FuzzCheck.h"

#include "Core/Records/Area/ScreenMasterData.h"
#include "Core/World/Art/ArtData.h"

#include "engine/Core/Exception.h"
#include "engine/Data/RecordJson.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace {

template <class T>
void RoundTrip(std::string_view text) {
  try {
    const T read = engine::RecordJson::FromJson<T>(text);
    const std::string written = engine::RecordJson::ToJson(read);
    HV_FUZZ_CHECK(engine::RecordJson::ToJson(engine::RecordJson::FromJson<T>(written)) == written);
  } catch (const engine::FormatException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const hv::ArtExtensionType signature = hv::ArtTypeOfSignature(bytes);
  HV_FUZZ_CHECK(signature == hv::ArtTypeOfSignature(bytes));
  (void)hv::ArtTypeOfAddress(text);
  const std::string origin = hv::OriginURIOf(text);
  HV_FUZZ_CHECK(origin.find('?') == std::string::npos && text.starts_with(origin));
  if (hv::IsAllowedMediaAddress(text)) {
    HV_FUZZ_CHECK(text.size() > 8);
  }

  RoundTrip<hv::SyncAuctionData>(text);
  RoundTrip<hv::SyncScreenData>(text);
  RoundTrip<hv::AvatarCountScreenData>(text);
  RoundTrip<hv::ScreenMasterData>(text);
  return 0;
}
