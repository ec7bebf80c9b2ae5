#pragma once
// ChangeProfileIconImageModel: cuts the square the user framed in the crop dialog out
// of the picture, scales it to the icon size, and uploads it as the profile icon.
//
//   auto corner = ChangeProfileIconImageModel::RectSpaceToTexture2dSpace(rect, *tex, dialog->Position);
//   auto icon = ChangeProfileIconImageModel::Trim(*tex, corner, dialog->Scale);
//   auto upload = model.ChangeProfileIconImageAsync(icon, timeout.Token());
//
// The picture's layout is that of the crop dialog: pivot at its centre, anchored at
// the centre of the square window whose side is the layout's shorter side at zoom 1,
// and the same aspect ratio as its texture. Main thread only.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector2Int.h"
#include "engine/Render/Texture2D.h"
#include "engine/UI/RectTransform.h"

#include <memory>

namespace hv {

class SaveDataService;
class UserRepositorySlot;

class ChangeProfileIconImageModel {
 public:
  static constexpr int IconSize = 500;

  // `ownerToken` ends the upload itself when the model's owner goes.
  ChangeProfileIconImageModel(UserRepositorySlot* users, SaveDataService* saveData,
                              engine::CancellationToken ownerToken = {})
      : users_(users), saveData_(saveData), ownerToken_(ownerToken) {}

  // The lower-left corner of the crop window, in texture pixels times the zoom factor,
  // for the picture laid out at `rect` (its size and scale) and moved by `offset`.
  static engine::Vector2Int RectSpaceToTexture2dSpace(const engine::RectTransform& rect,
                                                      const engine::Texture2D& texture, engine::Vector2 offset);
  // A new IconSize square texture of the window at `position` (from
  // RectSpaceToTexture2dSpace) and `scale`; the source is kept. A window that leaves
  // the picture throws ArgumentOutOfRangeException.
  static std::shared_ptr<engine::Texture2D> Trim(const engine::Texture2D& texture, engine::Vector2Int position,
                                                 float scale);

  // Uploads `tex` and, unless `ct` was cancelled before or meanwhile, records the new
  // icon in the user repository and its address in the save data. `ct` does not stop
  // a running upload; a cancellation ends quietly, other errors reach the caller.
  engine::Task<void> ChangeProfileIconImageAsync(std::shared_ptr<engine::Texture2D> tex,
                                                 engine::CancellationToken ct);

 private:
  static engine::Task<void> ChangeAsync(std::shared_ptr<engine::Texture2D> tex, engine::CancellationToken ct,
                                        engine::CancellationToken ownerToken, UserRepositorySlot* users,
                                        SaveDataService* saveData);

  UserRepositorySlot* users_;
  SaveDataService* saveData_;
  engine::CancellationToken ownerToken_;
};

}  // namespace hv
