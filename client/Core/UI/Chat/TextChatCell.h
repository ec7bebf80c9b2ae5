#pragma once
// TextChatCell: one row of the chat log: the sender's name, the message and an icon.
// The row template holds the children "Username" and "Message" (labels) and "Icon"
// (a raw image); a copy finds its own. Texts from peers are shown as typed (escaped
// for the rich-text labels); notification lines keep their markup.
//
// The icon comes from the icon source the log hands over (without one, the built-in
// icons only): a player's line (user id > 0) shows that user's profile icon, a line with
// an icon address shows the downloaded image (https from the resource storage only),
// a notification line without one shows the system icon, any other line the default
// icon (also while loading). A refill cancels the running download, and an icon that arrives for a
// line the cell no longer shows is dropped. Replaced textures are destroyed unless
// they are the profile cache's or the two built-in ones.
//
// SetData measures the row when asked: name height + message height + the margins,
// with the labels' real text layout at the row's width.
//
// Main thread only.

#include "Core/UI/Chat/TextChatLogData.h"
#include "Core/UI/Chat/IChatIconSource.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Render/Texture2D.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <memory>
#include <optional>

namespace hv {

class TextChatCell : public engine::Behaviour {
 public:
  struct TextBuffer {
    int top = 0;
    int bottom = 0;
  };

  // The side, in pixels, line icons are decoded to: the row shows them small.
  static constexpr int kIconSide = 128;

  TextChatCell() = default;
  TextChatCell(const TextChatCell& other)
      : engine::Behaviour(other), textBuffer(other.textBuffer), defaultTexture(other.defaultTexture),
        qkSystemDefaultTexture(other.qkSystemDefaultTexture), iconSource_(other.iconSource_) {}
  HV_CLONEABLE(TextChatCell)

  /* AUTHORED */
  TextBuffer textBuffer;
  std::shared_ptr<engine::Texture2D> defaultTexture;
  std::shared_ptr<engine::Texture2D> qkSystemDefaultTexture;

  void SetIconSource(std::shared_ptr<IChatIconSource> source) { iconSource_ = std::move(source); }
  // Fills the row; `data.CellViewSize` receives the measured height when asked.
  void SetData(TextChatLogData& data, bool isNeedCalcCellSize);

  int32_t currentUserId() const { return currentUserId_; }
  engine::Label* usernameText() const;
  engine::Label* messageText() const;
  engine::RawImage* profileIcon() const;

 protected:
  void OnDestroy() override;

 private:
  engine::Task<void> SetProfileIconAsync(int32_t userId);
  engine::Task<void> SetIconByUrlAsync(std::string url, engine::CancellationToken ct);
  void DestroyIconIfAllowed();
  void ShowIcon(std::shared_ptr<engine::Texture2D> texture);
  template <class T>
  T* Part(const char* name) const;

  int32_t currentUserId_ = 0;
  std::shared_ptr<IChatIconSource> iconSource_;
  std::optional<engine::CancellationTokenSource> cancellationTokenSource_;
};

}  // namespace hv
