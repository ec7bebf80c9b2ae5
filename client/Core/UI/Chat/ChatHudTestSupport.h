/*
 * Builds chat widgets in code, as object trees under one canvas that the constructor creates. Each
 * builder makes the child objects first, then adds the component that runs them and wires it by
 * pointer, so everything is connected before the caller runs a frame. Frames are left to the
 * caller: what a component does in its OnStart, such as subscribing to a view, has not been done
 * for the test by the builder itself.
 */
#pragma once
// Test support of the chat's head-up display: the log list with its row template, the
// send field with its presenter, a bubble above a player and the bubble window, built
// as the HUD's template sets them up. Each builder returns the component that runs it.
//
//   engine::testing::TestLoop loop;
//   hv::testing::ServiceLocatorTestScope services;
//   hv::testing::ChatHud hud;
//   auto* log = hud.MakeLog();
//   auto* bubble = hud.MakeBubble(/*playerUserId=*/70);

#include "Base/TemplateLifetimeScope.h"
#include "Core/Records/Extensions/InputFieldExtension.h"
#include "Core/UI/Chat/SendTextChatPresenter.h"
#include "Core/UI/Chat/SpeechBubblePresenter.h"
#include "Core/UI/Chat/SpeechBubbleWindowPresenter.h"
#include "Core/UI/Chat/SendTextChatView.h"
#include "Core/UI/Chat/SpeechBubbleView.h"
#include "Core/UI/Chat/SpeechBubbleWindowView.h"
#include "Core/UI/Chat/TextChatCell.h"
#include "Core/UI/Chat/TextChatCellController.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/ScrollView.h"

namespace hv::testing {

// Holds only plain pointers and has no destructor, so the canvas and the widgets below it do not
// end with this object.
class ChatHud {
 public:
  // Also the width of a template row; its two labels take 80 less, 520.
  static constexpr float LogWidth = 600;
  static constexpr float LogHeight = 800;
  static constexpr int MarginTop = 6;
  static constexpr int MarginBottom = 10;

  ChatHud() {
    canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasRaycaster>();
  }

  // Dereferences the result unchecked, so the object must have been created with a RectTransform,
  // as those in this class are.
  static engine::RectTransform& Rt(engine::SceneObject* o) { return *engine::RectTransform::Of(o); }

  static engine::Label* AddLabel(engine::SceneObject* parent, const char* name, float width, float fontSize) {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, parent);
    // The box is one and a half times the font size high: size 20 gives 30, size 28 gives 42.
    Rt(o).SetSizeDelta({width, fontSize * 1.5f});
    auto* label = o->AddComponent<engine::Label>();
    label->SetFontSize(fontSize);
    return label;
  }

  // The log: a 600 x 800 list whose rows are a name, a message and an icon.
  TextChatCellController* MakeLog() {
    auto* list = engine::SceneObject::Create<engine::RectTransform>("ChatLog", canvas);
    Rt(list).SetSizeDelta({LogWidth, LogHeight});
    list->AddComponent<engine::Image>();
    auto* scroll = list->AddComponent<engine::ScrollView>();
    auto* viewport = engine::SceneObject::Create<engine::RectTransform>("Viewport", list);
    // Stretched over the whole list with no extra size, so the viewport follows the list's 600 x
    // 800.
    Rt(viewport).SetAnchors({0, 0}, {1, 1});
    Rt(viewport).SetSizeDelta({0, 0});
    auto* content = engine::SceneObject::Create<engine::RectTransform>("Content", viewport);
    // Anchored along the top edge with the pivot at the top, so a change of height moves the lower
    // end and the first row stays in place.
    Rt(content).SetAnchors({0, 1}, {1, 1});
    Rt(content).SetPivot({0.5f, 1});
    scroll->SetViewport(&Rt(viewport));
    scroll->SetContent(&Rt(content));
    scroll->SetHorizontal(false);
    auto* recycling = list->AddComponent<engine::RecyclingListView>();

    // The row template hangs on the canvas, not in the content, so it is not itself an entry of
    // the list.
    auto* row = engine::SceneObject::Create<engine::RectTransform>("TextChatCellTemplate", canvas);
    Rt(row).SetSizeDelta({LogWidth, 100});
    auto* cell = row->AddComponent<TextChatCell>();
    cell->textBuffer = {MarginTop, MarginBottom};
    // Two separate textures, so a test can tell by pointer which default icon a row shows.
    cell->defaultTexture = engine::Texture2D::Create(2, 2);
    cell->qkSystemDefaultTexture = engine::Texture2D::Create(2, 2);
    // These children are not passed to the cell by any call here, so keep their names and
    // component types in step with what TextChatCell expects.
    AddLabel(row, "Username", LogWidth - 80, 22);
    AddLabel(row, "Message", LogWidth - 80, 28);
    engine::SceneObject::Create<engine::RectTransform>("Icon", row)->AddComponent<engine::RawImage>();

    // The controller gets its dependencies by injection, not by a Construct call as the presenters
    // below do, so set up the services before calling this.
    auto* controller = TemplateLifetimeScope::Inject(list->AddComponent<TextChatCellController>());
    controller->SetScroller(recycling, row);
    return controller;
  }

  // The send field, its button and failure notice, with the presenter on `relay`.
  SendTextChatView* MakeSendField(WSClientTextChat* relay) {
    auto* panel = engine::SceneObject::Create<engine::RectTransform>("SendPanel", canvas);
    Rt(panel).SetSizeDelta({800, 120});
    auto* fieldObject = engine::SceneObject::Create<engine::RectTransform>("Field", panel);
    Rt(fieldObject).SetSizeDelta({600, 100});
    // With centred anchors and pivots the field spans -400 to 200 and the button 245 to 395, so
    // they do not overlap within the 800 wide panel.
    Rt(fieldObject).SetAnchoredPosition({-100, 0});
    fieldObject->AddComponent<engine::Image>();
    auto* field = fieldObject->AddComponent<InputFieldExtension>();
    auto* text = AddLabel(fieldObject, "Text", 580, 28);
    // A long line runs on past the 580 wide label instead of wrapping.
    text->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Overflow);
    field->SetTextComponent(text);
    auto* buttonObject = engine::SceneObject::Create<engine::RectTransform>("SendButton", panel);
    Rt(buttonObject).SetSizeDelta({150, 100});
    Rt(buttonObject).SetAnchoredPosition({320, 0});
    auto* button = buttonObject->AddComponent<engine::Button>();
    button->SetTargetGraphic(buttonObject->AddComponent<engine::Image>());
    // Left active here: the view hides it in OnStart, so run a frame before checking that no
    // failure shows.
    auto* notice = engine::SceneObject::Create<engine::RectTransform>("SendFailed", panel);
    auto* view = panel->AddComponent<SendTextChatView>();
    view->SetParts(button, field, notice);
    // The presenter subscribes to the view once, in OnStart, so both pointers must be set before
    // that. With a null relay each line counts as not handed over and comes back through
    // ShowSendFailed.
    panel->AddComponent<SendTextChatPresenter>()->Construct(view, relay);
    return view;
  }

  // The bubble above the avatar of the player with that server user id.
  SpeechBubbleView* MakeBubble(int32_t playerUserId, const char* name = "Bubble") {
    auto* o = engine::SceneObject::Create<engine::RectTransform>(name, canvas);
    // The bubble's fade shows in this group's alpha, which tests read through the view's fader.
    o->AddComponent<engine::CanvasGroup>();
    auto* fader = o->AddComponent<EasyFadeUIView>();
    auto* text = AddLabel(o, "Text", 300, 24);
    auto* view = o->AddComponent<SpeechBubbleView>();
    view->SetParts(fader, text);
    auto* presenter = o->AddComponent<SpeechBubblePresenter>();
    presenter->Construct(view);
    // Ties the bubble to one player, so bubbles with different ids can stand side by side and a
    // line from one player leaves the other's hidden.
    presenter->SetPlayerUserId(playerUserId);
    return view;
  }

  SpeechBubbleWindowView* MakeWindow() {
    auto* o = engine::SceneObject::Create<engine::RectTransform>("BubbleWindow", canvas);
    o->AddComponent<engine::CanvasGroup>();
    auto* fader = o->AddComponent<EasyFadeUIView>();
    // The item template is a sibling of the window, so the window's canvas group does not act on
    // it; it has its own group and fader.
    auto* item = engine::SceneObject::Create<engine::RectTransform>("ItemTemplate", canvas);
    item->AddComponent<engine::CanvasGroup>();
    item->AddComponent<EasyFadeUIView>();
    auto* itemView = item->AddComponent<SpeechBubbleItemView>();
    AddLabel(item, "Name", 300, 20);
    AddLabel(item, "Message", 300, 24);
    engine::SceneObject::Create<engine::RectTransform>("Tail", item);
    // Switched off once its children are in place, so the template itself is not displayed.
    item->SetActive(false);
    auto* view = o->AddComponent<SpeechBubbleWindowView>();
    view->SetParts(itemView, fader, nullptr);
    o->AddComponent<SpeechBubbleWindowPresenter>()->Construct(view);
    return view;
  }

  // Parent of what the builders make; public so that a test can hang its own overlay on it.
  engine::SceneObject* canvas = nullptr;
};

}  // namespace hv::testing
