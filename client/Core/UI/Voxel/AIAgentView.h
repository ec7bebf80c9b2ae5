#pragma once
// AIAgentView: the AI agent chat page of the home menu: the input line, the send and
// back buttons and the list of messages (the user's on the right, the agent's on the
// left). AIAgentMessageCell is one message.
//
//   view->SetParts(backButton, inputField, sendButton, cellTemplate, cellParent, scroll);
//   view->OnSendButtonClicked().Subscribe([](const std::string& text) { ... }).AddTo(owner);
//   view->AddMessageCell("hello", true);
//
// A text of only white space is not sent and stays in the field. Main thread only.

#include "Core/UI/Voxel/CopiedPart.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/InputField.h"
#include "engine/UI/Label.h"
#include "engine/UI/ScrollView.h"

#include <string>

namespace hv {

class AIAgentMessageCell : public engine::Behaviour {
 public:
  AIAgentMessageCell() = default;
  AIAgentMessageCell(const AIAgentMessageCell& other)
      : engine::Behaviour(other),
        aiMessage_(other.aiMessage_, other.object()),
        aiMessageText_(other.aiMessageText_, other.object()),
        myMessage_(other.myMessage_, other.object()),
        myMessageText_(other.myMessageText_, other.object()) {}
  HV_CLONEABLE(AIAgentMessageCell)

  void SetParts(engine::SceneObject* aiMessage, engine::Label* aiText, engine::SceneObject* myMessage,
                engine::Label* myText);
  void Setup(const std::string& text, bool isMyMessage);
  bool IsMine() const;
  std::string Text() const;

 protected:
  void OnCreate() override;

 private:
  CopiedPart<engine::SceneObject> aiMessage_;
  CopiedPart<engine::Label> aiMessageText_;
  CopiedPart<engine::SceneObject> myMessage_;
  CopiedPart<engine::Label> myMessageText_;
};

class AIAgentView : public engine::Behaviour {
 public:
  AIAgentView() = default;
  AIAgentView(const AIAgentView& other)
      : engine::Behaviour(other),
        backButton_(other.backButton_),
        inputField_(other.inputField_),
        sendButton_(other.sendButton_),
        messageCellTemplate_(other.messageCellTemplate_),
        messageCellParent_(other.messageCellParent_),
        scrollRect_(other.scrollRect_) {}
  HV_CLONEABLE(AIAgentView)

  void SetParts(engine::Button* backButton, engine::InputField* inputField, engine::Button* sendButton,
                AIAgentMessageCell* messageCellTemplate, engine::RectTransform* messageCellParent,
                engine::ScrollView* scrollRect);

  engine::Observable<engine::Unit> OnBackButtonClicked() const { return onBackButtonClicked_.AsObservable(); }
  engine::Observable<std::string> OnSendButtonClicked() const { return onSendButtonClicked_.AsObservable(); }
  engine::Task<void> Send();
  void SetActive(bool isActive) { object().SetActive(isActive); }
  void AddMessageCell(const std::string& text, bool isMyMessage);
  engine::InputField* Input() const { return inputField_.Get(); }
  engine::RectTransform* MessageParent() const { return messageCellParent_.Get(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> backButton_;
  engine::Ref<engine::InputField> inputField_;
  engine::Ref<engine::Button> sendButton_;
  engine::Ref<AIAgentMessageCell> messageCellTemplate_;
  engine::Ref<engine::RectTransform> messageCellParent_;
  engine::Ref<engine::ScrollView> scrollRect_;
  engine::Subject<engine::Unit> onBackButtonClicked_;
  engine::Subject<std::string> onSendButtonClicked_;
};

}  // namespace hv
