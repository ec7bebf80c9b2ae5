/*
 * Masks every given label's text once at start, then compares each label on every frame with the
 * text recorded at the same index and masks it again when the two differ.
 */
#include "Core/Services/BadWord/BadWordFilter.h"

#include "Core/Services/BadWord/BadWordService.h"

namespace hv {

void BadWordFilter::SetTexts(std::vector<engine::Label*> labels) {
  texts_.clear();
  for (auto* label : labels) texts_.emplace_back(label);
}

std::string BadWordFilter::RemoveBadWords(const std::string& text) const {
  BadWordService* filter = words_;
  filter->SetSimpleCheck(true);
  std::string result = filter->ReplaceAll(text);
  filter->SetSimpleCheck(false);
  return filter->ReplaceAll(result);
}

void BadWordFilter::OnStart() {
  lastSeen_.clear();
  for (auto& ref : texts_) lastSeen_.push_back(ref ? ref->text() : std::string());
  watching_ = true;
  for (size_t i = 0; i < texts_.size(); ++i) {
    if (auto* label = texts_[i].Get()) {
      label->SetText(RemoveBadWords(label->text()));
    }
  }
}

void BadWordFilter::OnUpdate() {
  if (!watching_) return;
  for (size_t i = 0; i < texts_.size(); ++i) {
    auto* label = texts_[i].Get();
    if (!label || label->text() == lastSeen_[i]) continue;
    // Records the text from before masking, so a label that was just masked differs once more on
    // the next frame and is filtered again before it settles.
    lastSeen_[i] = label->text();
    label->SetText(RemoveBadWords(label->text()));
  }
}

}  // namespace hv
