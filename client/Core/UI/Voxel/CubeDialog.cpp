/*
 * Turns the dialog's button clicks into events, shows one tab at a time and builds the address of
 * the editor page. SetParts has to come before OnStart, which attaches listeners only to the parts
 * it finds then. A tab click merely raises its type: the view switches when SetTabSelected is
 * called, and that call also decides which id the edit button sends.
 */
#include "Core/UI/Voxel/CubeDialog.h"

#include <algorithm>

namespace hv {

void CubeDialog::OnStart() {
  Dialog::OnStart();
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
}

void CubeDialogView::SetParts(engine::Transform* cubeRoot, engine::Button* placeButton, engine::Button* createButton,
                              engine::Button* editButton, std::vector<TabData> tabs) {
  cubeRoot_ = cubeRoot;
  placeButton_ = placeButton;
  createButton_ = createButton;
  editButton_ = editButton;
  tabDataList_ = std::move(tabs);
}

void CubeDialogView::OnStart() {
  for (const TabData& tab : tabDataList_) {
    if (auto* button = tab.button.Get()) {
      // The type is copied into the listener, which outlives the loop variable.
      button->onClick.AddListener([this, type = tab.type] { onTabSelected_.OnNext(type); }).AddTo(this);
    }
  }
  if (auto* place = placeButton_.Get()) {
    place->onClick.AddListener([this] { onPlaceButtonClicked_.OnNext(engine::Unit{}); }).AddTo(this);
  }
  if (auto* create = createButton_.Get()) {
    create->onClick.AddListener([this] { onCreateButtonClicked_.OnNext(engine::Unit{}); }).AddTo(this);
  }
  if (auto* edit = editButton_.Get()) {
    edit->onClick
        .AddListener([this] {
          // Tab and ids are read at the click, not when the listener is added, so the latest ones
          // set are sent.
          onEditButtonClicked_.OnNext(currentTab_ == CubeDialog::TabType::Character ? currentCharacterId_ : currentCubeId_);
        })
        .AddTo(this);
  }
}

void CubeDialogView::SetTabSelected(CubeDialog::TabType type) {
  currentTab_ = type;
  auto show = [](engine::CanvasGroup* group, bool on) {
    if (!group) return;
    // A group at alpha 0 can still catch taps, so both are switched together; otherwise a hidden
    // tab's list could block the shown one.
    group->SetAlpha(on ? 1.f : 0.f);
    group->SetBlocksRaycasts(on);
  };
  for (const TabData& tab : tabDataList_) {
    const bool chosen = tab.type == type;
    show(tab.activeCanvasGroup.Get(), chosen);
    show(tab.contentCanvasGroup.Get(), chosen);
    show(tab.inactiveCanvasGroup.Get(), !chosen);
  }
}

void CubeDialogView::SetButtonActive(CubeDialog::TabType type) {
  if (auto* place = placeButton_.Get()) place->object().SetActive(type == CubeDialog::TabType::Cube);
}

bool CubeDialogView::IsPlaceButtonShown() const {
  auto* place = placeButton_.Get();
  return place && place->object().IsActiveSelf();
}

float CubeDialogView::GetMaxScale(const engine::Bounds& bounds) {
  const engine::Vector3 max = bounds.max(), min = bounds.min();
  // Measures the reach from the origin, not the size: a box from (-0.5, 0, -2) to (1, 1.5, 1)
  // gives 2, from the negated minimum z. The 0.01 keeps the result above zero, since the preview
  // divides by it.
  return std::max({max.x, max.y, max.z, -min.x, -min.y, -min.z, 0.01f});
}

namespace {

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Read as unsigned: a byte from 0x80 up would be negative as a signed char, and c >> 4 would
  // then index before kHex. The UTF-8 bytes C3 A9 become "%C3%A9".
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

bool IsWebAddress(const std::string& domain) {
  if (!domain.starts_with("https://") && !domain.starts_with("http://")) return false;
  const std::size_t hostStart = domain.find("://") + 3;
  if (hostStart >= domain.size()) return false;
  // A bare origin (an optional path is allowed): nothing that starts a query or a fragment.
  return std::none_of(domain.begin(), domain.end(),
                      [](char c) { return c == '?' || c == '#' || c == ' ' || c == '\\' || c < 0x21; });
}

}  // namespace

std::optional<std::string> CubeEditorUrl(const std::string& webDomain, CubeDialog::TabType tab, std::optional<int64_t> id,
                                         const std::string& languageCode) {
  if (!IsWebAddress(webDomain)) return std::nullopt;
  // Trailing slashes are dropped because the path added next brings its own: a domain ending in
  // "/app//" continues as "/app/static-html".
  std::string base = webDomain;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string url = base + "/static-html/novim-character-editor/index.html?mode=";
  url += tab == CubeDialog::TabType::Character ? "character" : "cube";
  // A new creation has no id parameter. Id 42 on the cube tab with language "en" gives
  // "mode=cube&id=42&lang=en".
  if (id) url += "&id=" + PercentEncode(std::to_string(*id));
  url += "&lang=" + PercentEncode(languageCode);
  return url;
}

}  // namespace hv
