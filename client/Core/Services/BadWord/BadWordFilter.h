#pragma once
// BadWordFilter: keeps the texts of a set of labels free of bad words, filtering
// every text a label is given from the next frame on. A behaviour of the bad-word
// service, not a view: it shows nothing of its own.

#include "Core/Services/BadWord/BadWordService.h"

#include "Base/AppService.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <string>
#include <vector>

namespace hv {

class BadWordFilter : public engine::Behaviour, public engine::Injectable {
 public:
  BadWordFilter() = default;
  BadWordFilter(const BadWordFilter& other) : engine::Behaviour(other), words_(other.words_), texts_(other.texts_) {}
  HV_CLONEABLE(BadWordFilter)
  HV_INJECT(AppService<BadWordService>)
  void Construct(BadWordService* words) { words_ = words; }

  // Authored: the labels kept clean (plain and rich-text labels alike).
  void SetTexts(std::vector<engine::Label*> labels);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  std::string RemoveBadWords(const std::string& text) const;

  BadWordService* words_ = nullptr;
  std::vector<engine::Ref<engine::Label>> texts_;
  std::vector<std::string> lastSeen_;
  bool watching_ = false;
};

}  // namespace hv
