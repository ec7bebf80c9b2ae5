#pragma once
// IArtData: one medium shown on a world node (framed art or a screen): its absolute
// URL, the download buffers the media code fills, and its kind, which may have to
// wait for the first bytes of the file.

#include "Core/Records/Media/ArtExtensionType.h"

#include "engine/Async/Task.h"
#include "engine/Net/WebRequest.h"

#include <memory>
#include <string>

namespace hv {

class IArtData {
 public:
  virtual ~IArtData() = default;
  virtual const std::string& URI() const = 0;
  // Awaitable: the kind of the medium.
  virtual engine::Task<hv::ArtExtensionType> ArtExtensionType() = 0;
  // The buffer holding the first bytes of the file.
  virtual void SetHeaderData(std::shared_ptr<engine::BufferDownloadHandler> header) = 0;
  // The buffer of the whole file; an image download (TextureDownloadHandler) also
  // holds the decoded texture.
  virtual const std::shared_ptr<engine::BufferDownloadHandler>& DownloadHandler() const = 0;
  virtual void SetDownloadHandler(std::shared_ptr<engine::BufferDownloadHandler> handler) = 0;
  // Releases the buffers and the texture.
  virtual void Dispose() = 0;
};

}  // namespace hv
