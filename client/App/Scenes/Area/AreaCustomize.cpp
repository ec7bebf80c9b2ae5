#include "App/Scenes/Area/AreaCustomize.h"

#include "Core/UI/Customize/OpenCustomizeWindow.h"
#include "Core/UI/Emote/EmoteCellController.h"
#include "Core/UI/Emote/EmoteRowCellPresenter.h"
#include "Core/Players/Avatar/Customize/SkinHeightAdjuster.h"
#include "Core/Players/Avatar/Gimmick/AvatarItemGimmickHandler.h"
#include "Core/UI/Customize/CloseCustomizeWindow.h"
#include "Core/UI/Customize/CustomizeDialog.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"
#include "Core/UI/Emote/EmoteCell.h"
#include "View/UI/DialogTemplates.h"
#include "View/UI/ListTemplates.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/RecyclingListView.h"
#include "engine/UI/ScrollView.h"

#include <algorithm>

namespace hv {

namespace {

using dialog_templates::MakeButton;
using dialog_templates::MakeRect;
using dialog_templates::Pin;
using dialog_templates::Rect;
using dialog_templates::Stretch;

// The emote list's rows (EmoteCellController's size for them) and the palette around
// them: as many rows high as it holds, up to a few (more scroll), so that it is never a
// large empty panel.
constexpr float kEmoteRowHeight = 60;
constexpr float kPaletteWidth = 320;
constexpr float kPaletteInset = 8;
constexpr int kPaletteRows = 4;
constexpr float kThumbnailSide = 48;

engine::SceneObject* Child(engine::SceneObject* parent, const char* path) {
  engine::Transform* found = parent ? parent->transform().Find(path) : nullptr;
  return found ? &found->object() : nullptr;
}

// Steps the HUD aside while a customise dialog its button opened is showing: the base
// panel fades out when the dialog opens, and the closer puts the interface back when
// the dialog closes. The window's own panels are the dialog's: its presenter fades
// them and they go with it, so the closer is given only the HUD's.
class CustomizeHudPresenter : public engine::Behaviour {
 public:
  void SetParts(OpenCustomizeWindow* opener, CloseCustomizeWindow* closer, EasyFadeUIView* baseWindow) {
    opener_ = opener;
    closer_ = closer;
    baseWindow_ = baseWindow;
  }

 protected:
  void OnStart() override {
    auto* opener = opener_.Get();
    if (!opener) return;
    opener->OnOpenedCustomizeDialog()
        .Subscribe([base = baseWindow_, closer = closer_](CustomizeDialog* dialog) {
          if (auto* b = base.Get()) b->PlayFade(false, 0.f);
          // Bound to the dialog: a dialog that outlives the HUD finds no closer and does nothing.
          dialog->OnCloseCustomizeDialog()
              .Subscribe([closer](engine::Unit) {
                if (auto* c = closer.Get()) c->Close();
              })
              .AddTo(*dialog);
        })
        .AddTo(this);
  }

 private:
  engine::Ref<OpenCustomizeWindow> opener_;
  engine::Ref<CloseCustomizeWindow> closer_;
  engine::Ref<EasyFadeUIView> baseWindow_;
};

// Left edge, below the header: the button that opens the window on the skin tab. The
// room hides and shows the button's own object; the presenter and the closer sit on
// its parent, so they keep running while it is hidden.
void MakeCustomizeButton(engine::SceneObject* basePanel) {
  // The base panel fades as a whole while the window is open.
  if (!basePanel->GetComponent<engine::CanvasGroup>()) basePanel->AddComponent<engine::CanvasGroup>();
  auto* baseWindow = basePanel->GetComponent<EasyFadeUIView>();
  if (!baseWindow) baseWindow = basePanel->AddComponent<EasyFadeUIView>();
  baseWindow->SetInitDisplay(true);

  auto* holder = MakeRect("Customize", basePanel);
  Rect(holder).SetAnchors({0, 1}, {0, 1});
  Rect(holder).SetPivot({0, 1});
  // The left column, below the header and the shop row.
  Rect(holder).SetSizeDelta({88, 88});
  Rect(holder).SetAnchoredPosition({20, -260});
  auto* button = MakeButton("CustomizeButton", holder, {0, 0});
  Stretch(&button->object());
  auto* opener = button->object().AddComponent<OpenCustomizeWindow>();
  opener->SetButton(button);
  opener->avatarType = AvatarType::Skin;

  auto* closer = holder->AddComponent<CloseCustomizeWindow>();
  // No on-screen movement controls in this scene; the window's panels are the dialog's.
  closer->SetFadeViews({baseWindow, nullptr, nullptr, nullptr, nullptr});
  holder->AddComponent<CustomizeHudPresenter>()->SetParts(opener, closer, baseWindow);
}

// Sizes the emote palette to the list's rows; it grows up from its foot, over the
// emote button. A list that grew shows its new rows at once.
class EmotePaletteFit : public engine::Behaviour {
 public:
  void SetList(EmoteCellController* list) { list_ = list; }

 protected:
  void OnStart() override { Fit(); }
  void OnLateUpdate() override { Fit(); }

 private:
  void Fit() {
    auto* list = list_.Get();
    if (list == nullptr) return;
    const int rows = std::clamp(list->GetNumberOfCells(), 1, kPaletteRows);
    const engine::Vector2 size{kPaletteWidth, static_cast<float>(rows) * kEmoteRowHeight + 2 * kPaletteInset};
    auto& rect = Rect(&object());
    if (rect.sizeDelta() == size) return;
    rect.SetSizeDelta(size);
    list->ForceReload();
  }

  engine::Ref<EmoteCellController> list_;
};

// The emote palette's list: one row per emote, its thumbnail beside its name; the
// template kept off among the HUD's templates (the list copies it).
void MakeEmoteList(engine::SceneObject* palette, engine::SceneObject* templates) {
  auto* list = MakeRect("EmoteList", palette);
  Stretch(list);
  Rect(list).SetOffsetMin({kPaletteInset, kPaletteInset});
  Rect(list).SetOffsetMax({-kPaletteInset, -kPaletteInset});
  list->AddComponent<engine::Image>()->SetColor({0.f, 0.f, 0.f, 0.f});
  auto* recycling = dialog_templates::MakeVerticalList(list);

  auto* row = MakeRect("EmoteRow", templates);
  Rect(row).SetSizeDelta({kPaletteWidth - 2 * kPaletteInset, kEmoteRowHeight});
  auto* container = MakeRect(EmoteRowCellView::kContainer, row);
  Stretch(container);
  // A small gap between the rows' plates.
  Rect(container).SetOffsetMin({0, 2});
  Rect(container).SetOffsetMax({0, -2});
  container->AddComponent<engine::Image>()->SetColor({1.f, 1.f, 1.f, 0.15f});
  container->AddComponent<engine::Button>();
  auto* thumbnail = MakeRect(EmoteRowCellView::kThumbnail, container);
  Pin(thumbnail, {0, 0.5f}, {kThumbnailSide, kThumbnailSide}, {6, 0});
  auto* picture = thumbnail->AddComponent<engine::Image>();
  picture->SetPreserveAspect(true);
  picture->SetRaycastTarget(false);
  auto* description = MakeRect(EmoteRowCellView::kDescription, container);
  Stretch(description);
  Rect(description).SetOffsetMin({6 + kThumbnailSide + 12, 0});
  Rect(description).SetOffsetMax({-8, 0});
  auto* label = description->AddComponent<engine::Label>();
  label->SetFontSize(26);
  label->SetAlignment(engine::Alignment::MiddleLeft);
  label->SetRaycastTarget(false);
  row->AddComponent<EmoteCell>();
  row->AddComponent<EmoteRowCellModel>();
  row->AddComponent<EmoteRowCellView>();
  row->AddComponent<EmoteRowCellPresenter>();

  auto* cells = list->AddComponent<EmoteCellController>();
  cells->SetScroller(recycling, row);
  palette->AddComponent<EmotePaletteFit>()->SetList(cells);
}

}  // namespace

void AddHudCustomize(engine::SceneObject* hudCanvas) {
  if (auto* basePanel = Child(hudCanvas, "BasePanel")) MakeCustomizeButton(basePanel);
  auto* palette = Child(hudCanvas, "BasePanel/Emote/EmotePalette");
  auto* templates = Child(hudCanvas, "Templates");
  if (palette && templates) MakeEmoteList(palette, templates);
}

void ConfigureHudCustomize(engine::ScopeBuilder& builder) {
  builder.AddComponentFound<OpenCustomizeWindow>();
  builder.AddComponentFound<EmoteCellController>();
}

void AddLocalPlayerCustomizeParts(engine::SceneObject* root, engine::SceneObject* player, engine::Animator* animator) {
  // Under the player, not the pivot: the adjuster follows the avatar's scale itself.
  auto* anchor = engine::SceneObject::Create(area_customize::kSkinHeightAnchor, player);
  anchor->AddComponent<SkinHeightAdjuster>()->SetTargetAnimator(animator);
  root->AddComponent<AvatarItemGimmickHandler>();
}

}  // namespace hv
