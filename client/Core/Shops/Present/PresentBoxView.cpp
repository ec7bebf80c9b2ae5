/*
 * Builds the present list's rows in code and passes each claim tap upwards: the row's button fires
 * the cell's stream, and the view republishes it as a pair of present id and cell. The claim
 * itself is not made here; a cell changes its look when OnReceived is called on it. Parts must be
 * set before a cell or the view is set up, because a missing part is skipped without a message.
 * SetupTutorial counts the cells, so it belongs after the rows exist.
 */
#include "Core/Shops/Present/PresentBoxView.h"

#include "Core/Services/Download/NetworkServiceDownloads.h"
#include "Core/QuarryKnights/Widgets/QKWidgetTemplates.h"
#include "View/UI/DialogTemplates.h"

#include "engine/Async/Waits.h"
#include "engine/Render/Texture2D.h"

namespace hv {

void PresentBoxCell::SetParts(engine::Image* icon, engine::Label* title, engine::Label* reason, engine::Label* expire,
                              engine::Button* getButton, engine::Label* getLabel, engine::Label* receivedLabel,
                              LoadingImage* loading) {
  icon_ = icon;
  title_ = title;
  reason_ = reason;
  expire_ = expire;
  getButton_ = getButton;
  getLabel_ = getLabel;
  receivedLabel_ = receivedLabel;
  loading_ = loading;
}

void PresentBoxCell::OnStart() {
  if (auto* b = getButton_.Get()) {
    // The flag is tested besides the button's own state, so a click that still arrives after the
    // claim is not published.
    b->onClick.AddListener([this] {
      if (!received_) get_.OnNext(this);
    });
  }
}

// Flag, button and the two labels change together here, both for a fresh cell and for a claimed
// one, so they cannot disagree.
void PresentBoxCell::OnReceived(bool received) {
  received_ = received;
  if (auto* b = getButton_.Get()) b->SetInteractable(!received);
  if (auto* l = getLabel_.Get()) l->object().SetActive(!received);
  if (auto* l = receivedLabel_.Get()) l->object().SetActive(received);
}

bool PresentBoxCell::IsGetButtonInteractable() const { return getButton_ && getButton_->interactable(); }

// The present is taken by value because the coroutine outlives the caller's loop variable. The
// texts are set before the first wait, so a row can be read while its picture is still loading.
engine::Task<void> PresentBoxCell::SetupAsync(proto::Present present) {
  present_ = std::move(present);
  if (auto* t = title_.Get()) t->SetText(present_.title());
  if (auto* r = reason_.Get()) r->SetText(present_.reason());
  if (auto* e = expire_.Get()) e->SetText(present_.descexpire());
  OnReceived(false);
  if (present_.imageurl().empty()) co_return;
  // The cell's own token ends the download when the cell is destroyed, for instance when the
  // dialog closes early.
  auto loading = NetworkServiceDownloads::DownloadTexture2DAsync(present_.imageurl(), {}, -1, DestroyToken());
  std::shared_ptr<engine::Texture2D> texture = co_await loading;
  // No picture: the cell keeps its default icon.
  if (!texture) co_return;
  // Asked for again after the wait, since the icon may have been destroyed meanwhile.
  if (auto* icon = icon_.Get()) {
    icon->SetSprite(std::make_shared<engine::Sprite>(
        present_.imageurl(),
        engine::Rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())},
        engine::Vector2{0.5f, 0.5f}, 100.f, engine::Vector4{}, texture));
  }
}

engine::Task<void> PresentBoxView::SetupSpecialRewardCells(proto::PresentListResponse response) {
  using namespace dialog_templates;
  // Follows the response as sent, with received presents included, and not the number of rows
  // built below.
  if (auto* empty = parts_.emptyNotice) empty->SetActive(response.presents().empty());
  auto* list = parts_.list;
  if (list == nullptr) co_return;
  std::vector<engine::Task<void>> loading;
  int index = 0;
  for (const auto& present : response.presents()) {
    if (present.received()) continue;
    auto* row = MakeRect("Present_" + std::to_string(present.id()), list);
    Rect(row).SetAnchors({0.5f, 1}, {0.5f, 1});
    Rect(row).SetSizeDelta({640, 110});
    // The index moves on for built rows alone, so a skipped present leaves no gap. The rows stand
    // at -60, -178, -296: a step of 118 leaves 8 between rows 110 high.
    Rect(row).SetAnchoredPosition({0, -60 - static_cast<float>(index++) * 118});
    row->AddComponent<engine::Image>()->SetColor({1.f, 1.f, 1.f, 1.f});
    auto* iconObject = MakeRect("Icon", row);
    Rect(iconObject).SetSizeDelta({90, 90});
    Rect(iconObject).SetAnchoredPosition({-260, 0});
    auto* icon = iconObject->AddComponent<engine::Image>();
    icon->SetColor({0.95f, 0.75f, 0.3f, 1.f});
    auto* get = qk_widgets::MakeCaptionedButton("GetButton", row, {230, 0}, "");
    engine::RectTransform::Of(&get->object())->SetSizeDelta({150, 70});
    auto* getLabel = qk_widgets::MakeLabel("GetLabel", &get->object(), {0, 0}, {150, 70});
    getLabel->object().AddComponent<LocalizedText>()->SetKey("PRESENT_GET");
    getLabel->SetColor(engine::Color::White());
    auto* received = qk_widgets::MakeLabel("ReceivedLabel", row, {230, 0}, {150, 70});
    received->object().AddComponent<LocalizedText>()->SetKey("PRESENT_RECEIVED");
    auto* spinner = MakeRect("Loading", row);
    Rect(spinner).SetSizeDelta({56, 56});
    Rect(spinner).SetAnchoredPosition({130, 0});
    // Keeps the spinner from catching taps meant for what lies under it.
    spinner->AddComponent<engine::Image>()->SetRaycastTarget(false);
    auto* spin = spinner->AddComponent<LoadingImage>();
    spin->SetLoadingImage(&spinner->transform());
    // Three lines of text in the row's 110: each label's type fits its own height.
    auto line = [&](const char* name, float y, float height, float size) {
      auto* label = qk_widgets::MakeLabel(name, row, {-50, y}, {300, height});
      label->SetFontSize(size);
      return label;
    };
    auto* cell = row->AddComponent<PresentBoxCell>();
    cell->SetParts(icon, line("Title", 28, 36, 28), line("Reason", -6, 28, 22), line("Expire", -34, 24, 20), get,
                   getLabel, received, spin);
    // Copied out of the loop, because the click handler runs long after this present's reference
    // has gone.
    const std::int32_t id = present.id();
    cell->OnGetClicked()
        .Subscribe([this, id](PresentBoxCell* c) {
          // Listeners hear of the claim before the hint moves. During the tutorial each tap
          // advances one step: after the first tap the hint goes from cell 0 to cell 1.
          received_.OnNext({id, c});
          if (tutorial_) {
            ++tutorialStep_;
            PlaceTapHint();
          }
        })
        .AddTo(this);
    cells_.emplace_back(cell);
    // The tasks are gathered and awaited together after the loop, so a slow picture does not delay
    // the building of later rows.
    loading.push_back(cell->SetupAsync(present));
  }
  auto all = engine::WhenAll(std::move(loading));
  co_await all;
}

std::vector<PresentBoxCell*> PresentBoxView::Cells() const {
  std::vector<PresentBoxCell*> out;
  for (const auto& c : cells_) {
    // Destroyed cells are left out, so the result can be shorter than cells_.
    if (auto* cell = c.Get()) out.push_back(cell);
  }
  return out;
}

void PresentBoxView::SetupTutorial(bool isTutorial) {
  // With no cells the tutorial stays off, even if it was asked for.
  tutorial_ = isTutorial && !Cells().empty();
  PlaceTapHint();
}

void PresentBoxView::PlaceTapHint() {
  auto* hint = parts_.tapHint;
  if (hint == nullptr) return;
  const auto cells = Cells();
  // Once the step passes the last cell there is no next one, and the hint is hidden: with two
  // cells, steps 0 and 1 have a target and step 2 has none.
  PresentBoxCell* next = tutorial_ && tutorialStep_ < cells.size() ? cells[tutorialStep_] : nullptr;
  hint->SetActive(next != nullptr);
  if (next != nullptr) hint->transform().SetParent(&next->transform(), false);
}

}  // namespace hv
