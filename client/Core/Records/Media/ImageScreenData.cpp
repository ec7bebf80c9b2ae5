/*
 * Finds the named screen in the world's screen list and keeps its URL, type and settings. The
 * constructor does all of the lookup, so the later calls only read the result. The kind follows
 * from the screen's type where that is enough, otherwise from the URL, and no downloaded bytes are
 * needed for it.
 */
#include "Core/Records/Media/ImageScreenData.h"

#include "Base/Network/TextureDownloadHandler.h"
#include "Core/Records/Cache/MetaData.h"
#include "Core/Records/Constants/NFTDataConstants.h"

#include <algorithm>
#include <cctype>

namespace hv {

ImageScreenData::ImageScreenData(std::shared_ptr<const ScreenMasterData> masterData, std::string screenName,
                                 const AreaMasterData& areaMasterData)
    : master_(std::move(masterData)),
      screenName_(std::move(screenName)),
      cancellation_(std::make_unique<engine::CancellationTokenSource>()) {
  // Without master data or a matching screen, the URL stays empty.
  if (!master_) return;
  const std::vector<ScreenMasterData::Data::ScreenInfo>* screens = nullptr;
  // The two lists are never merged: origin counts only when current has no screens list at all.
  if (master_->current && master_->current->screens) {
    screens = &*master_->current->screens;  // an empty current list is searched too
  } else if (master_->origin && master_->origin->screens) {
    screens = &*master_->origin->screens;
  }
  if (screens == nullptr) return;
  // The loop does not stop at a match, so when several screens share the id, the last one sets the
  // type and the info.
  for (const auto& screen : *screens) {
    if (screen.id != screenName_) continue;
    ResolveAbsoluteUri(screen.option.uri, areaMasterData);
    dataType_ = GetDataType(screen.type);
    screenInfo_ = screen;
  }
}

ImageScreenData::~ImageScreenData() {
  if (cancellation_) cancellation_->Cancel();
}

void ImageScreenData::ResolveAbsoluteUri(const std::string& uri, const AreaMasterData& areaMasterData) {
  // all_of is true for an empty string, so empty and whitespace-only addresses both count as
  // blank. The unsigned char parameter matters because isspace is undefined for negative values.
  const bool blank = std::all_of(uri.begin(), uri.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  if (blank) {
    uri_.clear();
    return;
  }
  originUri_ = areaMasterData.ResolveRelative_AbsolutePath(uri);
  // An address with a query of its own is taken as it is.
  uri_ = uri.find(URLParameterWord) != std::string::npos ? originUri_ : originUri_ + AdditionalURIWord();
}

// Matching is exact and case-sensitive; "Video" would give None.
ImageScreenData::DataType ImageScreenData::GetDataType(std::string_view text) {
  if (text == "video") return DataType::Video;
  if (text == "image") return DataType::Image;
  if (text == "chat") return DataType::Chat;
  if (text == "auction") return DataType::Auction;
  if (text == "avatar_count") return DataType::Avatar_Count;
  return DataType::None;
}

std::string ImageScreenData::AdditionalURIWord() { return MetaData::AdditionalURIWord(); }

engine::Task<hv::ArtExtensionType> ImageScreenData::ArtExtensionType() { return KindAsync(dataType_, uri_); }

// The type and URL come in by value, so the coroutine works on its own copies.
engine::Task<hv::ArtExtensionType> ImageScreenData::KindAsync(DataType type, std::string uri) {
  switch (type) {
    case DataType::Video:
      co_return hv::ArtExtensionType::ScreenVideo;
    case DataType::Chat:
      co_return hv::ArtExtensionType::TextChat;
    case DataType::Auction:
      co_return hv::ArtExtensionType::Auction;
    case DataType::Avatar_Count:
      co_return hv::ArtExtensionType::Avatar_Count;
    case DataType::Image:
    case DataType::None:
      break;
  }
  // Images and unknown types both end up here and are judged by the URL's extension.
  co_return NFTDataConstants::GetExtensionByURI(uri);
}

void ImageScreenData::Dispose() {
  if (!download_) return;
  // The cast gives null for a download that is no image, which then has no texture to destroy.
  if (auto* image = dynamic_cast<hv::TextureDownloadHandler*>(download_.get()); image && image->Texture()) {
    image->Texture()->Destroy();
  }
  download_.reset();
  // TextureCopy is a separate texture, so destroying the downloaded one does not release it.
  if (TextureCopy) {
    TextureCopy->Destroy();
    TextureCopy.reset();
  }
  if (cancellation_) {
    cancellation_->Cancel();
    cancellation_.reset();
  }
}

}  // namespace hv
