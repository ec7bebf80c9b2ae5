/*
 * Stacks dialogs by level and keeps a background directly under the top one. SetupDialog gives a
 * dialog its sorting order, parent and back key subscription and records it; DestroyDialog takes
 * it off the lists and moves the background or fades it out. The lists hold raw dialog pointers
 * beside a reference that tells whether the component still lives, so entries are pruned or
 * checked before use. Initialize has to come first, since the orders, colours and fades come from
 * its settings.
 */
#include "View/UI/DefaultDialogHandler.h"

#include "View/UI/IDialogBackKeyService.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>

namespace hv {

DefaultDialogHandler::DefaultDialogHandler() {
  for (auto level : {DialogLevel::Normal, DialogLevel::Warning, DialogLevel::Critical}) dialogs_[level];
}

void DefaultDialogHandler::Initialize(const DefaultDialogMaster::DialogSettings& settings) {
  settings_ = settings;
  rootCanvas_ = FindRootCanvas();
  // The factory gets the configured alpha because FadeInBackground sets the image's own to zero
  // before the tween.
  BackgroundShownTweenFactory = std::make_shared<FadeTweenFactory>(settings_.backgroundColor.a);
  BackgroundHiddenTweenFactory = std::make_shared<FadeTweenFactory>(0.f);
  isInitialized_ = true;
}

// Takes the first living child named "Canvas" and looks no further, so the result is null when
// that child has no Canvas component.
engine::Canvas* DefaultDialogHandler::FindRootCanvas() {
  for (auto& child : object().children()) {
    if (child->IsDestroying() || child->name() != "Canvas") continue;
    return child->GetComponent<engine::Canvas>();
  }
  return nullptr;
}

engine::SceneObject* DefaultDialogHandler::GetDialogParentForInstantiate() {
  // Looks again when the canvas was absent at Initialize or has been destroyed since.
  if (!rootCanvas_) rootCanvas_ = FindRootCanvas();
  return rootCanvas_ ? &rootCanvas_->object() : nullptr;
}

bool DefaultDialogHandler::IsAnimating() const {
  return (backgroundShownTween_ && backgroundShownTween_->IsPlaying()) ||
         (backgroundHiddenTween_ && backgroundHiddenTween_->IsPlaying());
}

std::vector<DefaultDialogHandler::Entry>& DefaultDialogHandler::ListOf(DialogLevel level) { return dialogs_[level]; }

void DefaultDialogHandler::Prune() {
  for (auto& [level, list] : dialogs_) std::erase_if(list, [](const Entry& e) { return !e.Alive(); });
}

std::vector<IDialog*> DefaultDialogHandler::DialogsIn(DialogLevel level) const {
  std::vector<IDialog*> out;
  if (auto it = dialogs_.find(level); it != dialogs_.end()) {
    for (auto& e : it->second) {
      if (e.Alive()) out.push_back(e.dialog);
    }
  }
  return out;
}

void DefaultDialogHandler::SetupDialog(IDialog* dialog) {
  if (!dialog) return;
  // Must precede the list.back() below, which would otherwise reach through the pointer of a dead
  // dialog.
  Prune();
  const int32_t base = settings_.sortingOrder;
  auto& list = ListOf(dialog->GetDialogLevel());
  // Offsets advance by 2 within a level, leaving one free order below each dialog for
  // the background.
  const int32_t n = !list.empty() ? list.back().dialog->GetSortingOrder() - base + 1
                                  : static_cast<int32_t>(dialog->GetDialogLevel()) * MaxDialogCountInLevel;
  // Zero counts as "not set": a layer or order the dialog brings itself is kept, and the next
  // dialog in the level continues from that order. With base 100 and n 0 the first dialog gets
  // 101; the next has n = 101 - 100 + 1 = 2 and gets 103, which leaves 102 for the background.
  if (dialog->GetSortingLayerID() == 0) dialog->SetSortingLayerID(settings_.sortingLayerID);
  if (dialog->GetSortingOrder() == 0) dialog->SetSortingOrder(n + base + 1);

  auto* component = dynamic_cast<engine::Component*>(dialog);
  if (component && rootCanvas_) component->transform().SetParent(&rootCanvas_->transform(), false);

  engine::Ref<engine::Component> life(component);
  auto subscription = ServiceLocator::Get<IDialogBackKeyService>()->Subscribe(
      [dialog, life](engine::Unit unit) {
        if (life) dialog->OnAndroidBackKeyDown(unit);
      },
      n + settings_.backKeyPriority);
  if (component) subscription.AddTo(*component);

  list.push_back(Entry{dialog, life});
  if (dialog->AutoBackground()) SetupBackground();
}

// Only forgets the dialog, without destroying its object. The pointer is still used at the end, so
// the dialog must be alive during the call.
void DefaultDialogHandler::DestroyDialog(IDialog* dialog) {
  if (!dialog) return;
  for (auto& [level, list] : dialogs_) std::erase_if(list, [dialog](const Entry& e) { return e.dialog == dialog; });
  Prune();
  bool anyWantsBackground = false;
  for (auto& [level, list] : dialogs_) {
    for (auto& e : list) anyWantsBackground = anyWantsBackground || e.dialog->AutoBackground();
  }
  if (!anyWantsBackground) {
    FadeOutBackground([self = engine::Ref<DefaultDialogHandler>(this)] {
      if (self) self->DestroyBackground();
    });
    return;
  }
  if (dialog->AutoBackground()) SetupBackground();
}

void DefaultDialogHandler::SetupBackground() {
  CreateBackgroundIfNeeded();
  ReorderBackground();
}

// Returns true only when it made a background; an existing one is reused.
bool DefaultDialogHandler::CreateBackgroundIfNeeded() {
  if (!AutoBackground || background_) return false;
  engine::SceneObject* parent = GetDialogParentForInstantiate();
  auto* object = engine::SceneObject::Create<engine::RectTransform>(DefaultBackgroundName, parent);
  if (parent) object->SetLayer(parent->layer());
  auto* canvas = object->AddComponent<engine::Canvas>();
  auto* image = object->AddComponent<engine::RawImage>();
  background_ = image;
  image->SetColor(settings_.backgroundColor);
  auto& rt = static_cast<engine::RectTransform&>(object->transform());
  rt.SetAnchors({0.f, 0.f}, {1.f, 1.f});
  rt.SetSizeDelta({0.f, 0.f});
  // Lets the background take the sorting layer and order that ReorderBackground gives it.
  canvas->SetOverrideSorting(true);
  // Takes the touches meant for what lies below it.
  object->AddComponent<engine::CanvasRaycaster>();
  FadeInBackground();
  return true;
}

void DefaultDialogHandler::FadeInBackground() {
  auto* image = background_.Get();
  if (!image || !BackgroundShownTweenFactory) return;
  auto color = image->color();
  color.a = 0.f;
  image->SetColor(color);
  auto tween = BackgroundShownTweenFactory->CreateTween(image->canvas(), *image, settings_.backgroundFadeDuration,
                                                        &image->object());
  backgroundShownTween_ = tween;
  // The weak pointer keeps the tween from owning itself through its callback. The comparison keeps
  // an old tween's end from clearing the field when a newer tween is already in it.
  tween->OnKill([self = engine::Ref<DefaultDialogHandler>(this), weak = std::weak_ptr<engine::Tween>(tween)] {
    if (self && self->backgroundShownTween_ == weak.lock()) self->backgroundShownTween_ = nullptr;
  });
  tween->Play();
}

void DefaultDialogHandler::FadeOutBackground(std::function<void()> then) {
  auto* image = background_.Get();
  // With nothing to fade, the follow-up still runs, and at once.
  if (!image || !BackgroundHiddenTweenFactory) {
    then();
    return;
  }
  auto tween = BackgroundHiddenTweenFactory->CreateTween(image->canvas(), *image, settings_.backgroundFadeDuration,
                                                         &image->object());
  backgroundHiddenTween_ = tween;
  auto clear = [self = engine::Ref<DefaultDialogHandler>(this), weak = std::weak_ptr<engine::Tween>(tween)] {
    if (self && self->backgroundHiddenTween_ == weak.lock()) self->backgroundHiddenTween_ = nullptr;
  };
  tween->OnComplete([then = std::move(then), clear] {
    then();
    clear();
  });
  tween->OnKill(clear);
  tween->Play();
}

void DefaultDialogHandler::DestroyBackground() {
  if (auto* image = background_.Get()) engine::Destroy(&image->object());
  // Cleared right away, so CreateBackgroundIfNeeded can build a new one.
  background_ = nullptr;
}

void DefaultDialogHandler::ReorderBackground() {
  auto* image = background_.Get();
  if (!image) return;
  IDialog* top = GetTopDialog();
  auto* topComponent = dynamic_cast<engine::Component*>(top);
  if (!top) return;
  if (auto* canvas = image->GetComponent<engine::Canvas>()) {
    canvas->SetSortingLayer(top->GetSortingLayerID());
    canvas->SetSortingOrder(top->GetSortingOrder() - 1);
  }
  if (!topComponent) return;
  auto& bg = image->transform();
  int index = topComponent->transform().GetSiblingIndex();
  // Taking the background out from before the dialog shifts the dialog down by one. With the
  // background at 1 and the dialog at 3, the target is 2: the background lands at 2 and the dialog
  // is at 3 again, directly after it.
  if (bg.parent() == topComponent->transform().parent() && bg.GetSiblingIndex() < index) --index;
  bg.SetSiblingIndex(index);
}

// The last living entry of the highest occupied level wins, so a Critical dialog stays on top of a
// Warning one opened later. List order decides, not the sorting orders.
IDialog* DefaultDialogHandler::GetTopDialog() {
  IDialog* top = nullptr;
  for (auto level : {DialogLevel::Normal, DialogLevel::Warning, DialogLevel::Critical}) {
    for (auto& e : ListOf(level)) {
      if (e.Alive()) top = e.dialog;
    }
  }
  return top;
}

}  // namespace hv
