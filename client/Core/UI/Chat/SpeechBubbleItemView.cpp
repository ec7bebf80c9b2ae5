/*
 * Looks up the bubble's child parts and its fader anew at each call, so the item stores no
 * pointers and an absent part is skipped. The first frame starts a detached coroutine that fades
 * in, waits, fades out and destroys the object, while the text and tail setters act apart from
 * that course.
 */
#include "Core/UI/Chat/SpeechBubbleItemView.h"

#include "Core/Room/Chat/ChatLineGuard.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneObject.h"

namespace hv {
namespace {

template <class T>
T* PartOf(const engine::Component& self, const char* name) {
  // Yields null both for a missing child and for a child without the component, so callers test
  // one result.
  engine::Transform* child = self.transform().Find(name);
  return child ? child->object().GetComponent<T>() : nullptr;
}

}  // namespace

EasyFadeUIView* SpeechBubbleItemView::easyFadeUIView() const { return GetComponent<EasyFadeUIView>(); }
engine::Label* SpeechBubbleItemView::nameText() const { return PartOf<engine::Label>(*this, "Name"); }
engine::Label* SpeechBubbleItemView::messageText() const { return PartOf<engine::Label>(*this, "Message"); }
engine::SceneObject* SpeechBubbleItemView::tail() const {
  engine::Transform* child = transform().Find("Tail");
  return child ? &child->object() : nullptr;
}

void SpeechBubbleItemView::SetText(const std::string& name, const std::string& message) {
  if (auto* label = nameText()) label->SetText(chat::ForRichText(name));
  if (auto* label = messageText()) label->SetText(chat::ForRichText(message));
}

void SpeechBubbleItemView::SetActiveTriangle(bool active) {
  if (auto* t = tail()) t->SetActive(active);
}

void SpeechBubbleItemView::FadeIn() {
  if (auto* fader = easyFadeUIView()) fader->PlayFadeIn(FadeInSeconds);
}
void SpeechBubbleItemView::FadeOut() {
  if (auto* fader = easyFadeUIView()) fader->PlayFadeOut(FadeOutSeconds);
}
void SpeechBubbleItemView::Show() {
  if (auto* fader = easyFadeUIView()) fader->PlayFade(true, 0.f);
}

void SpeechBubbleItemView::OnStart() { RunCourseAsync().Forget(); }

engine::Task<void> SpeechBubbleItemView::RunCourseAsync() {
  auto* fader = easyFadeUIView();
  if (fader) {
    auto in = fader->PlayFadeInAsync(FadeInSeconds);
    co_await in;
  }
  // The token ties the wait to the item's life, as its window may destroy it before the 15 s are
  // over.
  auto stay = engine::DelaySeconds(ShowSeconds, DestroyToken());
  co_await stay;
  // Looked up again because the fader may have gone during the wait.
  if (auto* f = easyFadeUIView()) {
    auto out = f->PlayFadeOutAsync(FadeOutSeconds);
    co_await out;
  }
  engine::Destroy(&object());
}

}  // namespace hv
