#pragma once
// How a dialog's drawn buttons and captions lie on the screen, for the tests that open
// the dialogs at several window sizes: the body on the screen, each part on the body, a
// part of a clipped list across its list (rows scrolled out are not drawn); the smallest
// caption as drawn, and the captions that lie over one another.
//
//   const hv::testing::Fitting fit = hv::testing::Measure(*body, 720, 1280);
//   EXPECT_TRUE(fit.faults.empty()) << hv::testing::Faults(fit);
//   EXPECT_EQ(hv::testing::Overlaps(fit), "");

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"
#include "engine/UI/Mask.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace hv::testing {

struct Fitting {
  std::vector<std::string> faults;
  float smallestCaption = 1e9f;
  bool shrunk = false;  // some caption drawn below its point size
  // Each drawn caption's text as it shows: within its list, if it lies in one.
  std::vector<std::pair<std::string, engine::Rect>> captions;
};

inline Fitting Measure(engine::SceneObject& body, int width, int height) {
  Fitting fit;
  auto rect = [](engine::SceneObject* o) { return engine::RectTransform::Of(o)->WorldRect(); };
  constexpr float kSlack = 1.f;
  auto across = [](const engine::Rect& r, const engine::Rect& o) {
    return r.xMin() >= o.xMin() - kSlack && r.xMax() <= o.xMax() + kSlack;
  };
  auto inside = [&](const engine::Rect& r, const engine::Rect& o) {
    return across(r, o) && r.yMin() >= o.yMin() - kSlack && r.yMax() <= o.yMax() + kSlack;
  };
  const engine::Rect b = rect(&body);
  if (!inside(b, {0, 0, static_cast<float>(width), static_cast<float>(height)})) {
    fit.faults.push_back("the body leaves the screen");
  }
  // Drawn: active, under no faded-out panel; the clipping list it lies in, if any.
  auto place = [&](engine::SceneObject* o, engine::SceneObject*& clip) {
    clip = nullptr;
    if (!o->IsActiveInHierarchy()) return false;
    for (auto* t = &o->transform(); t != nullptr && t->owner() != &body; t = t->parent()) {
      if (auto* g = t->owner()->GetComponent<engine::CanvasGroup>(); g && g->alpha() <= 0.f) return false;
      if (clip == nullptr && t->owner()->GetComponent<engine::Mask>()) clip = t->owner();
    }
    return true;
  };
  // A caption's rectangle may be wider than its text (a one-letter button's): the text's.
  auto drawnRect = [&](engine::SceneObject* o) {
    engine::Rect r = rect(o);
    auto* label = o->GetComponent<engine::Label>();
    if (label == nullptr) return r;
    const float scale = r.width / std::max(engine::RectTransform::Of(o)->rect().width, 1.f);
    const float text = std::min(r.width, label->preferredWidth() * scale);
    const auto a = label->alignment();
    using A = engine::Alignment;
    const bool left = a == A::UpperLeft || a == A::MiddleLeft || a == A::LowerLeft;
    const bool right = a == A::UpperRight || a == A::MiddleRight || a == A::LowerRight;
    r.x = left ? r.x : right ? r.xMax() - text : r.x + (r.width - text) / 2;
    r.width = text;
    return r;
  };
  // Drawn, with the part of it that shows: none when scrolled out of its list.
  auto check = [&](engine::SceneObject* o, engine::Rect& shown) {
    engine::SceneObject* clip = nullptr;
    if (!place(o, clip)) return false;
    const engine::Rect r = drawnRect(o);
    shown = r;
    if (clip == nullptr) {
      if (!inside(r, b)) fit.faults.push_back(o->name() + " leaves the dialog");
      return true;
    }
    const engine::Rect c = rect(clip);
    if (r.yMax() <= c.yMin() || r.yMin() >= c.yMax()) return false;  // scrolled out
    if (!across(r, c)) fit.faults.push_back(o->name() + " runs past its list's sides");
    const float top = std::min(r.yMax(), c.yMax()), bottom = std::max(r.yMin(), c.yMin());
    shown = {r.x, bottom, r.width, top - bottom};
    return true;
  };
  engine::Rect shown;
  for (auto* button : body.GetComponentsInChildren<engine::Button>()) check(&button->object(), shown);
  for (auto* label : body.GetComponentsInChildren<engine::Label>()) {
    auto* r = engine::RectTransform::Of(&label->object());
    if (label->text().empty() || r->rect().width <= 0 || !check(&label->object(), shown)) continue;
    const float scale = r->WorldRect().width / r->rect().width;
    fit.smallestCaption = std::min(fit.smallestCaption, label->fontSizeUsed() * scale);
    if (scale < 0.99f) fit.shrunk = true;
    fit.captions.emplace_back(label->object().name(), shown);
  }
  return fit;
}

inline std::string Faults(const Fitting& fit) {
  std::string all;
  for (const auto& f : fit.faults) all += f + "; ";
  return all;
}

// The pairs of drawn captions lying over one another, "A over B; ...": none, empty.
inline std::string Overlaps(const Fitting& fit) {
  std::string all;
  for (std::size_t i = 0; i < fit.captions.size(); ++i) {
    for (std::size_t j = i + 1; j < fit.captions.size(); ++j) {
      const engine::Rect& a = fit.captions[i].second;
      const engine::Rect& b = fit.captions[j].second;
      if (std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin()) > 0.5f &&
          std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin()) > 0.5f) {
        all += fit.captions[i].first + " over " + fit.captions[j].first + "; ";
      }
    }
  }
  return all;
}

}  // namespace hv::testing
