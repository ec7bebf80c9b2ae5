#pragma once
// ScreenshotAPIService: the user's screenshots on the game server: a page of the
// uploaded ones, and the upload of a picture (an upload address from the server, then
// one HTTP PUT of the PNG bytes to it).
//
//   co_await hv::ScreenshotAPIService::Upload(picture, DestroyToken());
//   proto::ScreenshotListResponse page = co_await hv::ScreenshotAPIService::RequestScreenshotsAsync(1, ct);
//
// An upload ends normally only when the picture was sent: a refused address request
// (its note shown by the request layer) or an answer without an address raises
// UploadAddressError, shown to the user, and nothing is sent. A list answer with
// success false is returned as it came. Main thread only.

#include "Core/Services/User/UploadProfileIconService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"

#include "qk-screenshot.pb.h"

#include <memory>

namespace hv {

class ScreenshotAPIService {
 public:
  static constexpr const char* NoUploadAddressMessage =
      "The screenshot could not be uploaded: the server gave no upload address.";

  static engine::Task<proto::ScreenshotListResponse> RequestScreenshotsAsync(int pageId, engine::CancellationToken ct);
  // A null texture sends nothing and ends normally.
  static engine::Task<void> Upload(std::shared_ptr<engine::Texture2D> tex, engine::CancellationToken ct);
};

}  // namespace hv
