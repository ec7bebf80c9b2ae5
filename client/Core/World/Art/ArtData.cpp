/*
 * Works out the media type from an address or from bytes, decides which addresses may be loaded,
 * and keeps both results in the records that frames show. The free functions hold no state; the
 * records call them when they are built, when bytes arrive or when the address is asked for the
 * type. All waiters look at the one optional type in IArtData. ImageNFTData fills it late, from
 * its address or its bytes, while ImageScreenData fills it in its constructors.
 */
#include "Core/World/Art/ArtData.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace hv {

namespace {

bool StartsWith(std::span<const uint8_t> bytes, std::string_view prefix, size_t at = 0) {
  // The length is tested first, so memcmp stays inside the span and short input simply does not
  // match.
  return bytes.size() >= at + prefix.size() && std::memcmp(bytes.data() + at, prefix.data(), prefix.size()) == 0;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::string OriginURIOf(std::string_view uri) { return std::string(uri.substr(0, uri.find('?'))); }

ArtExtensionType ArtTypeOfAddress(std::string_view uri) {
  std::string_view path = uri.substr(0, uri.find_first_of("?#"));
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return ArtExtensionType::NONE;
  const std::string_view ext = path.substr(dot);
  if (ext == ".png") return ArtExtensionType::PNG;
  if (ext == ".jpg" || ext == ".jpeg") return ArtExtensionType::JPEG;
  if (ext == ".gif") return ArtExtensionType::GIF;
  if (ext == ".svg") return ArtExtensionType::SVG;
  if (ext == ".mp4") return ArtExtensionType::MP4;
  if (ext == ".webp") return ArtExtensionType::WEBP;
  return ArtExtensionType::NONE;
}

ArtExtensionType ArtTypeOfSignature(std::span<const uint8_t> bytes) {
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return ArtExtensionType::PNG;
  if (StartsWith(bytes, "\xff\xd8\xff")) return ArtExtensionType::JPEG;
  if (StartsWith(bytes, "GIF87a") || StartsWith(bytes, "GIF89a")) return ArtExtensionType::GIF;
  // RIFF opens other formats too; its size field fills bytes 4 to 7, so the format name is looked
  // for at 8.
  if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8)) return ArtExtensionType::WEBP;
  if (StartsWith(bytes, "ftyp", 4)) return ArtExtensionType::MP4;
  // SVG text: an XML declaration or the element itself after white space (and a BOM).
  size_t at = StartsWith(bytes, "\xef\xbb\xbf") ? 3 : 0;
  while (at < bytes.size() && std::isspace(bytes[at])) ++at;
  if (StartsWith(bytes, "<svg", at)) return ArtExtensionType::SVG;
  if (StartsWith(bytes, "<?xml", at)) {
    // An XML declaration can open any document, so the svg element must also occur somewhere in
    // the bytes passed in.
    const std::string head = Lower(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (head.find("<svg") != std::string::npos) return ArtExtensionType::SVG;
  }
  return ArtExtensionType::NONE;
}

bool IsAllowedMediaAddress(std::string_view uri) {
  const std::string head = Lower(uri.substr(0, std::min<size_t>(uri.size(), 8)));
  if (head.starts_with("https://")) return uri.size() > 8;
  if (!head.starts_with("http://")) return false;
  std::string_view rest = uri.substr(7);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  const size_t at = rest.rfind('@');
  if (at != std::string_view::npos) return false;  // no credentials in a media address
  std::string host;
  if (rest.starts_with("[")) {
    // Keeps the brackets and drops the port: "[::1]:9" becomes "[::1]". Without a closing bracket
    // npos + 1 wraps to 0, and the empty host is refused below.
    host = Lower(rest.substr(0, rest.find(']') + 1));
  } else {
    host = Lower(rest.substr(0, rest.find(':')));
  }
  return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

/* RECORDS */

namespace art {

// The check runs before the chosen branch, so the string is still whole when it is read.
IArtData::IArtData(std::string uri) : uri_(IsAllowedMediaAddress(uri) ? std::move(uri) : std::string()) {}

IArtData::~IArtData() { IArtData::Dispose(); }

engine::Task<ArtExtensionType> IArtData::GetArtExtensionType() {
  // Tested before disposed_, so a type once known is still given after disposal.
  if (type_) co_return *type_;
  if (disposed_) throw engine::OperationCanceledException();
  // The source lives with the record; the token keeps its state alive for the wait.
  const engine::CancellationToken token = disposedSource_.Token();
  auto known = engine::WaitUntil([this] { return type_.has_value(); }, token);
  co_await known;
  co_return *type_;
}

void IArtData::SetHeaderData(std::shared_ptr<engine::BufferDownloadHandler> header) {
  header_ = std::move(header);
  if (header_) OnBytes(header_->Data());
}

void IArtData::SetDownloadHandler(std::shared_ptr<engine::BufferDownloadHandler> download) {
  download_ = std::move(download);
  if (download_) OnBytes(download_->Data());
}

void IArtData::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  header_.reset();
  download_.reset();
  // Cancelled last, so whatever runs on the cancellation finds the record marked and its downloads
  // released.
  disposedSource_.Cancel();
}

// The base is initialised before the members, so data.uri is read before data is moved into data_.
ImageNFTData::ImageNFTData(NFTMasterData::NFTData data, std::string switchTag, engine::Vector3 targetScale,
                           const std::function<std::optional<std::string>(std::string_view)>& resolve)
    : IArtData(resolve ? resolve(data.uri).value_or(std::string()) : data.uri),
      data_(std::move(data)),
      switchTag_(std::move(switchTag)),
      targetScale_(targetScale) {}

void ImageNFTData::SetTypeFromAddress() {
  if (KnownType()) return;
  const ArtExtensionType type = ArtTypeOfAddress(URI());
  // NONE leaves the record to be typed by its bytes.
  if (type != ArtExtensionType::NONE) SetType(type);
}

void ImageNFTData::OnBytes(std::span<const uint8_t> bytes) {
  if (KnownType()) return;
  ArtExtensionType type = ArtTypeOfSignature(bytes);
  // The signature wins over the address. The video test comes after this fallback so that it
  // covers both sources.
  if (type == ArtExtensionType::NONE) type = ArtTypeOfAddress(URI());
  // A token is never played as a video.
  if (type == ArtExtensionType::MP4 && !IsNotNft()) type = ArtExtensionType::NONE;
  // NONE is stored as well: it ends the waits and is final, since later bytes return at the top.
  SetType(type);
}

ImageScreenData::ImageScreenData(const ScreenMasterData& master, std::string_view screenName,
                                 const std::function<std::optional<std::string>(std::string_view)>& resolve)
    : IArtData([&] {
        // Runs before info_ exists, so it uses the parameters alone and the body searches again.
        // Both loops take the first entry of that name, which keeps address and entry together.
        for (const ScreenInfo& info : master.Screens()) {
          if (info.id != screenName) continue;
          if (info.option.uri.empty()) return std::string();
          return resolve ? resolve(info.option.uri).value_or(std::string()) : info.option.uri;
        }
        return std::string();
      }()) {
  for (const ScreenInfo& info : master.Screens()) {
    if (info.id == screenName) {
      info_ = info;
      break;
    }
  }
  SetType(TypeOf(info_, URI()));
}

ImageScreenData::ImageScreenData(ScreenInfo info, std::string uri) : IArtData(std::move(uri)), info_(std::move(info)) {
  SetType(TypeOf(info_, URI()));
}

ArtExtensionType ImageScreenData::TypeOf(const ScreenInfo& info, std::string_view uri) {
  // The screen's own type text wins over the address: "video" with "media/a.png" is ScreenVideo,
  // not PNG.
  if (info.type == "video") return ArtExtensionType::ScreenVideo;
  if (info.type == "chat") return ArtExtensionType::TextChat;
  if (info.type == "auction") return ArtExtensionType::Auction;
  if (info.type == "avatar_count") return ArtExtensionType::Avatar_Count;
  return ArtTypeOfAddress(uri);
}

void ImageScreenData::Dispose() {
  textureCopy_.reset();
  IArtData::Dispose();
}

}  // namespace art

}  // namespace hv
