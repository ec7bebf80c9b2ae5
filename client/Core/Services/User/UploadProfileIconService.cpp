#include "Core/Services/User/UploadProfileIconService.h"

#include "Core/Services/Network/IMessageDialogPresenter.h"
#include "Core/Services/Network/NetworkService.h"
#include "Core/Services/Network/WebRequestError.h"
#include "Core/Services/User/UserProfileService.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Text/Uri.h"

namespace hv {

namespace {

// An attempt that was cancelled in the very frame it started would otherwise be tried
// again and again within that frame, before the limit's clock could move.
engine::Task<void> PauseBeforeRetry(int64_t startFrame, engine::CancellationToken ct) {
  if (engine::Time::frameCount() != startFrame) co_return;
  auto next = engine::NextFrame(ct);
  co_await next;
}

}  // namespace

bool UploadProfileIconService::IsSecureUploadAddress(std::string_view url) {
  const auto uri = engine::Uri::TryParse(url);
  if (!uri || uri->Host().empty()) return false;
  if (uri->Scheme() == "https") return true;
  const std::string host(uri->Host());
  return uri->Scheme() == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]" || host == "::1");
}

engine::Task<UploadProfileIconService::Answer> UploadProfileIconService::UpdateProfileIconAsync(
    std::shared_ptr<engine::Texture2D> texture, engine::CancellationToken ct) {
  engine::CancellationTokenSource limit;
  limit.CancelAfter(LimitSeconds);
  // The limit is tested between attempts only: a running attempt is not cut short.
  while (!limit.IsCancellationRequested()) {
    const int64_t startFrame = engine::Time::frameCount();
    try {
      auto attempt = UpdateProfileIconAsyncInternal(texture, ct);
      Answer answer = co_await attempt;
      co_return answer;
    } catch (const engine::OperationCanceledException&) {
      if (ct.IsCancellationRequested()) throw;
    } catch (const WebRequestError& e) {
      if (!e.TimedOut()) throw;
    }
    auto pause = PauseBeforeRetry(startFrame, ct);
    co_await pause;
  }
  co_return std::nullopt;
}

engine::Task<UploadProfileIconService::Answer> UploadProfileIconService::UpdateProfileIconAsync(
    std::string profileIconUrl, engine::CancellationToken ct) {
  if (profileIconUrl.empty()) co_return std::nullopt;
  engine::CancellationTokenSource limit;
  limit.CancelAfter(LimitSeconds);
  while (!limit.IsCancellationRequested()) {
    const int64_t startFrame = engine::Time::frameCount();
    std::shared_ptr<engine::Texture2D> image;
    {
      engine::CancellationTokenSource download = engine::CancellationTokenSource::CreateLinkedTokenSource(limit.Token(), ct);
      try {
        auto downloading = NetworkService::DownloadTexture2DAsync(profileIconUrl, {}, -1, download.Token());
        image = co_await downloading;
      } catch (const engine::OperationCanceledException&) {
        if (ct.IsCancellationRequested()) throw;
        co_return std::nullopt;  // the limit fired during the download
      }
    }
    if (!image) co_return std::nullopt;
    bool cancelled = false;
    try {
      auto attempt = UpdateProfileIconAsyncInternal(image, ct);
      Answer answer = co_await attempt;
      image->Destroy();
      co_return answer;
    } catch (const engine::OperationCanceledException&) {
      image->Destroy();
      if (ct.IsCancellationRequested()) throw;
      cancelled = true;
    } catch (const WebRequestError& e) {
      image->Destroy();
      if (!e.TimedOut()) throw;
      cancelled = true;
    } catch (...) {
      image->Destroy();
      throw;
    }
    if (cancelled) {
      auto pause = PauseBeforeRetry(startFrame, ct);
      co_await pause;
    }
  }
  co_return std::nullopt;
}

engine::Task<UploadProfileIconService::Answer> UploadProfileIconService::UpdateProfileIconAsyncInternal(
    std::shared_ptr<engine::Texture2D> texture, engine::CancellationToken ct) {
  if (!texture) co_return std::nullopt;
  auto upload = Upload(texture);
  co_await upload;
  // Gives the server time to process the image; only the owner's end stops it.
  auto processing = engine::DelaySeconds(ProcessingWaitSeconds, ct);
  co_await processing;
  auto reading = UserProfileService::GetUserProfileImageURL();
  proto::UserProfileImageGetResponse answer = co_await reading;
  // A refused read, or one without an address, is no icon: nothing is recorded.
  if (!answer.success() || answer.profileimageurl().empty()) co_return std::nullopt;
  co_return answer;
}

engine::Task<void> UploadProfileIconService::Upload(std::shared_ptr<engine::Texture2D> tex) {
  std::vector<uint8_t> png = tex->EncodeToPNG();
  auto asking = UserProfileService::GetUserProfileImageUploadURL();
  proto::UserProfileImageUploadResponse address = co_await asking;
  // A refusal has had its note shown by the request layer; an answer without an
  // address is shown here. Either way nothing is sent.
  if (!address.success()) throw UploadAddressError("The server refused an upload address for the icon.");
  if (address.uploadurl().empty()) {
    ServiceLocator::Get<IMessageDialogPresenter>()->ShowRawMessageAsync(NoUploadAddressMessage).Forget();
    throw UploadAddressError(NoUploadAddressMessage);
  }
  // The picture goes only over https (or to this machine, the development server's).
  if (!IsSecureUploadAddress(address.uploadurl())) {
    ServiceLocator::Get<IMessageDialogPresenter>()->ShowRawMessageAsync(InsecureUploadAddressMessage).Forget();
    throw UploadAddressError(InsecureUploadAddressMessage);
  }
  auto sending = ServiceLocator::Get<NetworkService>()->UploadByteArrayAsync(address.uploadurl(), std::move(png));
  co_await sending;
}

}  // namespace hv
