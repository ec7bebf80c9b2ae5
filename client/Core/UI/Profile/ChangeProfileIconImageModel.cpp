/*
 * Turns the crop dialog's layout into a square icon and uploads it. The first step yields the
 * window's corner in zoomed texture pixels and Trim divides it by the zoom again, so both must
 * work from the same scale. The upload runs as a coroutine apart from the model and touches the
 * user's records only once an answer has come.
 */
#include "Core/UI/Profile/ChangeProfileIconImageModel.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Records/Extensions/Texture2DExtension.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/UploadProfileIconService.h"


#include "engine/Core/Exception.h"

#include <algorithm>
#include <cmath>

namespace hv {

engine::Vector2Int ChangeProfileIconImageModel::RectSpaceToTexture2dSpace(const engine::RectTransform& rect,
                                                                          const engine::Texture2D& texture,
                                                                          engine::Vector2 offset) {
  const engine::Vector2 size = rect.size();
  const engine::Vector3 scale = rect.localScale();
  const float k = static_cast<float>(texture.width()) / size.x;
  const float s = static_cast<float>(std::min(texture.width(), texture.height())) / 2.f;
  // Moving the picture right moves the window left over it, hence the minus. For 800 x 500 laid
  // out at 500 x 312.5 with zoom 2 and no offset, k is 1.6 and s is 250: x = 500 * 1.6 - 250 =
  // 550, and y = 312.5 * 1.6 - 250 = 250.
  const float x = -(offset.x - scale.x * size.x / 2.f) * k - s;
  const float y = -(offset.y - scale.y * size.y / 2.f) * k - s;
  return {static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y))};
}

std::shared_ptr<engine::Texture2D> ChangeProfileIconImageModel::Trim(const engine::Texture2D& texture,
                                                                     engine::Vector2Int position, float scale) {
  // Written as a negated comparison so that NaN is refused too, before anything is divided by it.
  if (!(scale > 0.f)) throw engine::ArgumentOutOfRangeException("The zoom factor must be positive.");
  const int side = texture.width() < texture.height() ? texture.width() : texture.height();
  const int x0 = static_cast<int>(static_cast<float>(position.x) / scale);
  const int y0 = static_cast<int>(static_cast<float>(position.y) / scale);
  // A zoom below 1 asks for more than the shorter side (500 at 0.5 gives 1000) and a huge one
  // truncates to 0; the check below refuses both.
  const int n = static_cast<int>(static_cast<float>(side) / scale);
  // GetTrimming wraps a window past the right edge into the next row; refuse it here.
  if (n <= 0 || x0 < 0 || y0 < 0 || x0 + n > texture.width() || y0 + n > texture.height()) {
    throw engine::ArgumentOutOfRangeException("The crop window leaves the picture.");
  }
  auto square = Texture2DExtension::GetTrimming(texture, {x0, y0, n, n}, false);
  auto icon = Texture2DExtension::GetResized(*square, IconSize, IconSize, false);
  square->Destroy();
  return icon;
}

engine::Task<void> ChangeProfileIconImageModel::ChangeProfileIconImageAsync(std::shared_ptr<engine::Texture2D> tex,
                                                                            engine::CancellationToken ct) {
  // The work needs nothing of this object, so it may outlive the model.
  return ChangeAsync(std::move(tex), std::move(ct), ownerToken_, users_, saveData_);
}

// The texture and tokens are held by value in the coroutine's frame, but users and saveData are
// plain pointers and must outlive the upload.
engine::Task<void> ChangeProfileIconImageModel::ChangeAsync(std::shared_ptr<engine::Texture2D> tex,
                                                            engine::CancellationToken ct,
                                                            engine::CancellationToken ownerToken,
                                                            UserRepositorySlot* users, SaveDataService* saveData) {
  if (!tex || ct.IsCancellationRequested()) co_return;
  try {
    auto upload = UploadProfileIconService::UpdateProfileIconAsync(tex, ownerToken);
    auto answer = co_await upload;
    // Cancellation may have come during the wait; the upload has then run, yet the local icon and
    // address stay as they were.
    if (ct.IsCancellationRequested() || !answer) co_return;
    // No repository (outside the app's scenes): only the address is kept.
    if (auto repository = users->current) repository->UpdateProfileIcon(*answer);
    saveData->Save<std::string>(UserDataKey::GetProfileIconUrlKey(), answer->profileimageurl());
  } catch (const engine::OperationCanceledException&) {
    // A cancelled edit ends without a word.
  }
}

}  // namespace hv
