#pragma once
// ScreenshotAPIService: the user's screenshots on the game server: a page of the
// uploaded ones, and the upload of a picture (an upload address from the server, then
// one HTTP PUT of the PNG bytes to it).
//
//   // handed in as hv::AppService<hv::ScreenshotAPIService>: `screenshots`
//   co_await screenshots->Upload(picture, DestroyToken());
//   proto::ScreenshotListResponse page = co_await screenshots->RequestScreenshotsAsync(1, ct);
//
// An upload ends normally only when the picture was sent: a refused address request
// (its note shown by the request layer) or an answer without an address raises
// UploadAddressError, shown to the user, and nothing is sent. A list answer with
// success false is returned as it came. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Network/IMessageDialogPresenter.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/User/UploadProfileIconService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"

#include "qk-screenshot.pb.h"

#include <memory>

namespace hv {

class ScreenshotAPIService final : public Service<ScreenshotAPIService> {
 public:
  using Dependencies =
      engine::Deps<AppService<ProtoAPIService>, AppService<IMessageDialogPresenter>, AppService<NetworkService>>;
  ScreenshotAPIService(ProtoAPIService* api, IMessageDialogPresenter* messages, NetworkService* network)
      : api_(api), messages_(messages), network_(network) {}

  static constexpr const char* NoUploadAddressMessage =
      "The screenshot could not be uploaded: the server gave no upload address.";

  engine::Task<proto::ScreenshotListResponse> RequestScreenshotsAsync(int pageId, engine::CancellationToken ct);
  // A null texture sends nothing and ends normally.
  engine::Task<void> Upload(std::shared_ptr<engine::Texture2D> tex, engine::CancellationToken ct);

 private:
  ProtoAPIService* api_;
  IMessageDialogPresenter* messages_;
  NetworkService* network_;
};

}  // namespace hv
