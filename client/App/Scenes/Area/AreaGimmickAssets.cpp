/*
 * Builds the area's gimmick templates in code and returns them as references in one
 * OvraGimmickAssets. The holder is made and switched off first, then the field item, its effect
 * and the text board are built beneath it. The spawn point is the caller's object, passed on as it
 * is.
 */
#include "App/Scenes/Area/AreaGimmickAssets.h"

#include "Core/World/Gimmick/FieldItem/FieldItemLifetimeScopes.h"
#include "Core/World/Gimmick/Text/TextBoardGimmick.h"
#include "View/UI/DialogTemplates.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

namespace hv {

namespace {

using dialog_templates::MakeRect;
using dialog_templates::Rect;
using dialog_templates::Stretch;

engine::SceneObject* BuildTextBoard(engine::SceneObject* holder) {
  auto* board = MakeRect("TextBoard", holder);
  board->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
  auto* panel = MakeRect("Panel", board);
  Stretch(panel);
  auto* image = panel->AddComponent<engine::Image>();
  image->SetColor(engine::Color(0.96f, 0.94f, 0.86f, 0.45f));
  image->SetRaycastTarget(false);
  auto* text = MakeRect("Label", board);
  Stretch(text);
  auto* label = text->AddComponent<engine::Label>();
  label->SetAlignment(engine::Alignment::MiddleLeft);
  label->SetHorizontalOverflow(engine::Label::HorizontalOverflow::Overflow);
  // The size range is in canvas units, which are metres here, not points: the text fits itself
  // between 0.1 and 0.6.
  label->SetAutoSize(true, 0.1f, 0.6f);
  label->SetRaycastTarget(false);
  auto* gimmick = board->AddComponent<TextBoardGimmick>();
  // The panel and label stretch over this rect, so resizing the board resizes both.
  gimmick->SetBoardRect(&Rect(board));
  gimmick->SetLabel(label);
  return board;
}

}  // namespace

OvraGimmickAssets BuildAreaGimmickAssets(engine::SceneObject* root, engine::SceneObject* playerSpawnPoint) {
  // Off, so that no template starts or builds its scope: only the copies do.
  auto* holder = engine::SceneObject::Create("GimmickTemplates", root);
  // Only the holder is switched off, before any component is added; the templates keep their own
  // active flag, so a copy under an active parent runs at once.
  holder->SetActive(false);
  auto* item = engine::SceneObject::Create("FieldItem", holder);
  item->AddComponent<FieldItemGimmick>();
  item->AddComponent<FieldItemLifetimeScope>();
  auto* glow = engine::SceneObject::Create("FieldItemEffect", holder);
  glow->AddComponent<FieldItemEffectGimmick>();
  glow->AddComponent<FieldItemEffectLifetimeScope>();
  // The four values share one type, so swapping two would still compile: keep them in the struct's
  // order.
  return OvraGimmickAssets{engine::Ref<engine::SceneObject>(item), engine::Ref<engine::SceneObject>(glow),
                           engine::Ref<engine::SceneObject>(playerSpawnPoint),
                           engine::Ref<engine::SceneObject>(BuildTextBoard(holder))};
}

}  // namespace hv
