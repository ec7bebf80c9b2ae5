#include "Core/UI/Chat/SendTextChatView.h"

#include "engine/Async/Waits.h"
#include "engine/Input/Input.h"
#include "engine/Text/Unicode.h"

namespace hv {
namespace {

// White space of any kind: full-width and no-break spaces make no line either.
bool IsBlank(const std::string& text) { return engine::Unicode::Trim(text).empty(); }

}  // namespace

void SendTextChatView::OnStart() {
  if (auto* field = inputField_.Get()) {
    field->SetCharacterLimit(MaxCharacter);
    // The field submits on Return; only Return with the command key held sends, a plain
    // one just ends the editing.
    field->onSubmit.AddListener([this](const std::string&) {
      if (engine::Input::GetKey(engine::Key::LeftCommand) || engine::Input::GetKey(engine::Key::RightCommand)) {
        SendAsync().Forget();
      }
    }).AddTo(this);
  }
  if (auto* button = sendButton_.Get()) button->onClick.AddListener([this] { SendAsync().Forget(); }).AddTo(this);
  if (auto* notice = sendFailedNotice_.Get()) notice->SetActive(false);
}

engine::Task<void> SendTextChatView::SendAsync() {
  auto* field = inputField_.Get();
  if (!field) co_return;
  const std::string text = field->text();
  if (text.empty() || IsBlank(text)) co_return;
  if (auto* notice = sendFailedNotice_.Get()) notice->SetActive(false);
  // Cleared before the text goes out: a send that fails at once finds the field empty
  // and can put the line back.
  field->SetText("");
  onClickedSendButtonSubject_.OnNext(text);
  // Bound to this view: its end ends the wait.
  auto done = engine::WaitUntil([this] { return isSendComplete_; }, DestroyToken());
  co_await done;
  isSendComplete_ = false;
}

void SendTextChatView::ShowSendFailed(const std::string& text) {
  if (auto* field = inputField_.Get(); field && field->text().empty()) field->SetText(text);
  if (auto* notice = sendFailedNotice_.Get()) notice->SetActive(true);
}

}  // namespace hv
