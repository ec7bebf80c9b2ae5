/*
 * Fills a reusable log row in a fixed order: drop the previous line's download, set the texts,
 * choose an icon, then measure if asked. Icons arrive later from detached coroutines, which
 * compare currentUserId_ or their token with the state at their start, so a late result does not
 * land on another line. Textures are released by one helper that must run before a new icon is
 * set, because it judges the one on display.
 */
#include "Core/UI/Chat/TextChatCell.h"

#include "Core/Room/Chat/ChatLineGuard.h"
#include "Core/Services/Download/NetworkServiceDownloads.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Text/Unicode.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {
// Counted on the raw name, before escaping, so whatever escaping adds does not use up the limit.
constexpr size_t kMaxShownNameUnits = 16;
}  // namespace

template <class T>
T* TextChatCell::Part(const char* name) const {
  engine::Transform* child = transform().Find(name);
  return child ? child->object().GetComponent<T>() : nullptr;
}

engine::Label* TextChatCell::usernameText() const { return Part<engine::Label>("Username"); }
engine::Label* TextChatCell::messageText() const { return Part<engine::Label>("Message"); }
engine::RawImage* TextChatCell::profileIcon() const { return Part<engine::RawImage>("Icon"); }

void TextChatCell::SetData(TextChatLogData& data, bool isNeedCalcCellSize) {
  currentUserId_ = data.UserId;
  // Stops a download begun for the previous line; the new source then gives this line a token of
  // its own.
  if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
  cancellationTokenSource_.emplace();

  auto* name = usernameText();
  auto* message = messageText();
  // Notification lines are the server's own text; everything else is a person's.
  // A peer's name within the name rule (16 UTF-16 units), whatever it sent.
  const std::string shownName = engine::Unicode::Utf16Length(data.Username) > kMaxShownNameUnits
                                    ? engine::Unicode::Utf16Substring(data.Username, 0, kMaxShownNameUnits)
                                    : data.Username;
  if (name) name->SetText(data.IsQKSystemChat ? shownName : chat::ForRichText(shownName));
  if (message) message->SetText(data.IsQKSystemChat ? data.Message : chat::ForRichText(data.Message));

  // A positive user id wins over an address: the line's iconURL is used only when there is no such
  // id.
  if (data.UserId > 0) {
    SetProfileIconAsync(data.UserId).Forget();
  } else if (!data.iconURL.empty()) {
    SetIconByUrlAsync(data.iconURL, cancellationTokenSource_->Token()).Forget();
  } else {
    // A reused row never keeps the icon of the line it showed before.
    DestroyIconIfAllowed();
    ShowIcon(data.IsQKSystemChat ? qkSystemDefaultTexture : defaultTexture);
  }

  if (isNeedCalcCellSize) {
    // Needs the texts set above, as preferredHeight() depends on them. With margins 4 and 6, a
    // name of 20 and a message of 40, the row measures 70. A missing label adds nothing, and the
    // label widths stay as they were.
    float height = static_cast<float>(textBuffer.top + textBuffer.bottom);
    for (engine::Label* label : {name, message}) {
      if (!label) continue;
      const float h = label->preferredHeight();
      if (auto* rt = engine::RectTransform::Of(&label->object())) rt->SetSizeDelta({rt->sizeDelta().x, h});
      height += h;
    }
    data.CellViewSize = height;
  }
}

engine::Task<void> TextChatCell::SetProfileIconAsync(int32_t userId) {
  DestroyIconIfAllowed();
  ShowIcon(defaultTexture);
  // The source is held for the whole load: the row may be given another meanwhile.
  std::shared_ptr<IChatIconSource> source = iconSource_;
  if (!source) co_return;
  std::shared_ptr<engine::Texture2D> icon;
  try {
    auto loading = source->GetProfileIconAsync(userId);
    icon = co_await loading;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  } catch (const std::exception& e) {
    // A failed icon keeps the default one; the line itself is what matters.
    engine::Debug::LogWarning("chat: no profile icon for user {}: {}", userId, e.what());
    co_return;
  }
  // This load takes no token, so the id decides: an icon for user 7 is dropped if the row now
  // shows user 9, but still fits another line of user 7.
  if (icon && currentUserId_ == userId) ShowIcon(std::move(icon));
}

// The address is taken by value because the coroutine runs on after SetData returns, when the log
// may already have erased the row it came from.
engine::Task<void> TextChatCell::SetIconByUrlAsync(std::string url, engine::CancellationToken ct) {
  DestroyIconIfAllowed();
  ShowIcon(defaultTexture);
  const int32_t requestedFor = currentUserId_;
  // Without a source there is no storage to compare the address with, so the row keeps the default
  // icon.
  if (!iconSource_ || !chat::IsFetchableIconAddress(url, iconSource_->ResourceStorage())) {
    engine::Debug::LogWarning("chat: not fetching an icon outside the resource storage");
    co_return;
  }
  std::shared_ptr<engine::Texture2D> texture;
  try {
    auto download = NetworkServiceDownloads::DownloadIconAsync(url, kIconSide, ct);
    texture = co_await download;
  } catch (const engine::OperationCanceledException&) {
    co_return;
  } catch (const std::exception& e) {
    engine::Debug::LogWarning("chat: no icon from the line's address: {}", e.what());
    co_return;
  }
  // Two address lines can both carry user id 0, and then the id test below cannot tell them apart;
  // the token can, since each refill cancels it.
  if (ct.IsCancellationRequested()) co_return;
  if (texture && currentUserId_ == requestedFor) ShowIcon(std::move(texture));
}

void TextChatCell::ShowIcon(std::shared_ptr<engine::Texture2D> texture) {
  if (auto* icon = profileIcon()) icon->SetTexture(std::move(texture));
}

void TextChatCell::DestroyIconIfAllowed() {
  auto* icon = profileIcon();
  if (!icon || !icon->texture()) return;
  const engine::Texture2D* shown = icon->texture().get();
  // The built-in textures are shared with the template and its other copies, so destroying one
  // here would take it from those rows too.
  if (shown == defaultTexture.get() || shown == qkSystemDefaultTexture.get()) return;
  if (iconSource_ && iconSource_->IsCachedIcon(shown)) return;
  icon->texture()->Destroy();
  // Clears the reference so that the image does not go on showing a destroyed texture and a second
  // call returns early.
  icon->SetTexture(nullptr);
}

void TextChatCell::OnDestroy() {
  if (cancellationTokenSource_) cancellationTokenSource_->Cancel();
  DestroyIconIfAllowed();
}

}  // namespace hv
