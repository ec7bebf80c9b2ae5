#pragma once
// ITextChatPanel: what the head-up display needs of the area's chat: open and close
// the chat panel and know whether it is open. TextChatView implements it.
//
//   if (auto* chat = hudRoot->GetComponentInChildren<hv::ITextChatPanel>(true)) chat->OpenTextChat();

namespace hv {

class ITextChatPanel {
 public:
  virtual ~ITextChatPanel() = default;
  virtual void OpenTextChat() = 0;
  virtual void CloseTextChat() = 0;
  virtual bool IsTextChatOpen() const = 0;
};

}  // namespace hv
