/*
 * Copies an item template for each accepted line and tracks the copies by weak reference, oldest
 * first. Items destroy themselves when their course ends, so the list can hold dead entries; the
 * methods prune or skip these before using an item.
 */
#include "Core/UI/Chat/SpeechBubbleWindowView.h"

#include "engine/Math/Quaternion.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace hv {

void SpeechBubbleWindowView::OnStart() {
  if (auto* fader = easyFadeUIView_.Get()) fader->PlayFade(true, 0.f);
}

void SpeechBubbleWindowView::OnDisable() { DestroyAllItems(); }

void SpeechBubbleWindowView::Prune() {
  // An item already marked for destruction can still be reachable, so a null test alone would
  // count it against the limit or give it the tail.
  std::erase_if(speechBubbleItemViews_, [](const engine::Ref<SpeechBubbleItemView>& item) {
    return !item.Get() || item->object().IsDestroying();
  });
}

void SpeechBubbleWindowView::CreateSpeechBubble(const std::string& name, const std::string& message) {
  if (!object().IsActiveInHierarchy()) return;
  auto* itemTemplate = speechBubbleItemView_.Get();
  if (!itemTemplate) return;
  Prune();
  // Room is made before the new item is added: with 20 live items the front one goes, 19 stay and
  // the new one makes 20. Pruning first makes front() a live item.
  while (speechBubbleItemViews_.size() >= static_cast<size_t>(MaxItemCount)) {
    engine::Destroy(&speechBubbleItemViews_.front()->object());
    speechBubbleItemViews_.erase(speechBubbleItemViews_.begin());
  }
  engine::SceneObject* copy = engine::Instantiate(&itemTemplate->object(), &object(), transform().position(),
                                                  engine::Quaternion::Identity());
  copy->SetActive(true);
  auto* item = copy->GetComponent<SpeechBubbleItemView>();
  if (!item) return;
  item->SetText(name, message);
  copy->transform().SetAsLastSibling();
  speechBubbleItemViews_.emplace_back(item);
  SetActiveTriangles();
}

void SpeechBubbleWindowView::SetActiveTriangles() {
  Prune();
  for (auto& item : speechBubbleItemViews_) item->SetActiveTriangle(false);
  if (!speechBubbleItemViews_.empty()) speechBubbleItemViews_.back()->SetActiveTriangle(true);
}

// Entries are tested one by one here, as no Prune() comes first and some items may have removed
// themselves.
void SpeechBubbleWindowView::DestroyAllItems() {
  for (auto& item : speechBubbleItemViews_) {
    if (auto* live = item.Get()) engine::Destroy(&live->object());
  }
  speechBubbleItemViews_.clear();
}

void SpeechBubbleWindowView::OnClickIconButton() { SetDisplayed(!isDisplay_); }

void SpeechBubbleWindowView::SetDisplayed(bool isDisplay) {
  isDisplay_ = isDisplay;
  if (auto* fader = easyFadeUIView_.Get()) fader->PlayFade(isDisplay_, 0.f);
}

std::vector<SpeechBubbleItemView*> SpeechBubbleWindowView::Items() const {
  std::vector<SpeechBubbleItemView*> out;
  for (const auto& item : speechBubbleItemViews_) {
    // The same test as in Prune(), but it leaves the list as it is, since this method is const.
    if (auto* live = item.Get(); live && !live->object().IsDestroying()) out.push_back(live);
  }
  return out;
}

}  // namespace hv
