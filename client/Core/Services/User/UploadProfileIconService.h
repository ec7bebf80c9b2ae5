#pragma once
// UploadProfileIconService: makes a texture, or the image at an address, the signed-in
// user's profile icon on the server: PNG-encodes it, asks for an upload address, PUTs
// the bytes there, gives the server 3 s of engine time and reads the icon's new
// addresses back.
//
//   auto upload = hv::UploadProfileIconService::UpdateProfileIconAsync(icon, DestroyToken());
//   std::optional<proto::UserProfileImageGetResponse> answer = co_await upload;
//
// An attempt that ends by a cancellation or a time-out further down is tried again
// until 180 s have passed since the call began; then the answer is none. An
// upload-address answer that failed or names no address raises UploadAddressError
// (the failure is shown to the user) and nothing is PUT. Transport errors reach the
// caller. `ct` is the owner's: when it is cancelled the call ends with its
// cancellation. Stateless; main thread only.

#include "Base/HVCoreException.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"

#include "qk-user.pb.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

// The server handed out no usable upload address.
class UploadAddressError : public HVCoreException {
 public:
  using HVCoreException::HVCoreException;
};

class UploadProfileIconService {
 public:
  using Answer = std::optional<proto::UserProfileImageGetResponse>;

  static constexpr double LimitSeconds = 180.0;
  static constexpr double ProcessingWaitSeconds = 3.0;
  // Shown when the server answers an upload-address request without an address.
  static constexpr const char* NoUploadAddressMessage = "The icon could not be uploaded: the server gave no upload address.";
  static constexpr const char* InsecureUploadAddressMessage =
      "The icon was not uploaded: the server's upload address is not https.";
  // https, or http to this machine (the development server).
  static bool IsSecureUploadAddress(std::string_view url);

  // The image at `profileIconUrl`, uploaded as downloaded; none at once for an empty
  // address or when the download yields no image.
  static engine::Task<Answer> UpdateProfileIconAsync(std::string profileIconUrl, engine::CancellationToken ct = {});
  // Does not take ownership of `texture`.
  static engine::Task<Answer> UpdateProfileIconAsync(std::shared_ptr<engine::Texture2D> texture,
                                                     engine::CancellationToken ct = {});

 private:
  static engine::Task<Answer> UpdateProfileIconAsyncInternal(std::shared_ptr<engine::Texture2D> texture,
                                                             engine::CancellationToken ct);
  static engine::Task<void> Upload(std::shared_ptr<engine::Texture2D> tex);
};

}  // namespace hv
