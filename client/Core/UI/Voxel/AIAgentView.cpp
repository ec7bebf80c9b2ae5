/*
 * Runs a chat screen: typed text goes out as an event, and messages come in as cells cloned from a
 * template. Sending doesn't add a cell; that takes a separate call to AddMessageCell. SetParts has
 * to come before OnStart, which attaches the button and submit listeners once.
 */
#include "Core/UI/Voxel/AIAgentView.h"

#include "engine/Async/Waits.h"
#include "engine/UI/Layout.h"

#include <algorithm>
#include <cctype>

namespace hv {

void AIAgentMessageCell::SetParts(engine::SceneObject* aiMessage, engine::Label* aiText, engine::SceneObject* myMessage,
                                  engine::Label* myText) {
  aiMessage_ = aiMessage;
  aiMessageText_ = aiText;
  myMessage_ = myMessage;
  myMessageText_ = myText;
}

void AIAgentMessageCell::Setup(const std::string& text, bool isMyMessage) {
  if (auto* mine = myMessage_.Get()) mine->SetActive(isMyMessage);
  if (auto* theirs = aiMessage_.Get()) theirs->SetActive(!isMyMessage);
  // Only the visible side's label is written; the hidden one keeps its old text.
  if (auto* label = (isMyMessage ? myMessageText_ : aiMessageText_).Get()) label->SetText(text);
}

// A cell made from the template writes into its own labels.
void AIAgentMessageCell::OnCreate() {
  aiMessage_.Relocate(object());
  aiMessageText_.Relocate(object());
  myMessage_.Relocate(object());
  myMessageText_.Relocate(object());
}

// No flag is stored: the side is read back from which object Setup activated. Without that object
// the message counts as the other side's.
bool AIAgentMessageCell::IsMine() const {
  auto* mine = myMessage_.Get();
  return mine && mine->IsActiveSelf();
}

std::string AIAgentMessageCell::Text() const {
  auto* label = (IsMine() ? myMessageText_ : aiMessageText_).Get();
  return label ? label->text() : std::string();
}

void AIAgentView::SetParts(engine::Button* backButton, engine::InputField* inputField, engine::Button* sendButton,
                           AIAgentMessageCell* messageCellTemplate, engine::RectTransform* messageCellParent,
                           engine::ScrollView* scrollRect) {
  backButton_ = backButton;
  inputField_ = inputField;
  sendButton_ = sendButton;
  messageCellTemplate_ = messageCellTemplate;
  messageCellParent_ = messageCellParent;
  scrollRect_ = scrollRect;
}

void AIAgentView::OnStart() {
  if (auto* back = backButton_.Get()) {
    back->onClick.AddListener([this] { onBackButtonClicked_.OnNext(engine::Unit{}); }).AddTo(this);
  }
  if (auto* send = sendButton_.Get()) send->onClick.AddListener([this] { Send().Forget(); }).AddTo(this);
  if (auto* field = inputField_.Get()) {
    field->onSubmit.AddListener([this](const std::string&) { Send().Forget(); }).AddTo(this);
  }
}

engine::Task<void> AIAgentView::Send() {
  engine::InputField* field = inputField_.Get();
  if (!field) co_return;
  const std::string text = field->text();
  // Drops empty text too, since all_of is true for an empty range. The unsigned char matters
  // because isspace is undefined for negative values, which UTF-8 bytes can be. Other text goes
  // out untrimmed.
  if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) co_return;
  onSendButtonClicked_.OnNext(text);
  // Looked up again because a listener may have destroyed the field during the event.
  if (auto* f = inputField_.Get()) f->SetText("");
  auto frame = engine::NextFrame(DestroyToken());
  co_await frame;
}

void AIAgentView::AddMessageCell(const std::string& text, bool isMyMessage) {
  AIAgentMessageCell* source = messageCellTemplate_.Get();
  engine::RectTransform* parent = messageCellParent_.Get();
  if (!source || !parent) return;
  auto* cell = engine::Instantiate(source, &parent->object());
  // The template may be inactive, and its clone would then be too.
  cell->object().SetActive(true);
  cell->Setup(text, isMyMessage);
  // The layout must include the new cell before scrolling; otherwise position 0, the bottom, would
  // be worked out from the old content height.
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
  if (auto* scroll = scrollRect_.Get()) scroll->SetVerticalNormalizedPosition(0);
}

}  // namespace hv
