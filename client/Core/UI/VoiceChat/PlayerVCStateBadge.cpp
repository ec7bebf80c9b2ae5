#include "Core/UI/VoiceChat/PlayerVCStateBadge.h"

#include "Core/Players/Online/OnlinePlayerState.h"

#include "View/UI/DialogTemplates.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"

namespace hv {

namespace {

using namespace dialog_templates;

engine::Image* BadgeImage(const char* name, engine::SceneObject* parent) {
  auto* o = MakeRect(name, parent);
  Rect(o).SetSizeDelta({60, 60});
  auto* image = o->AddComponent<engine::Image>();
  image->SetRaycastTarget(false);
  image->SetEnabled(false);
  return image;
}

}  // namespace

PlayerVCStatePresenter* AddPlayerVCStateBadge(engine::SceneObject* player,
                                             PlayerVCStatePresenter::UserDataSource source) {
  auto* badge = MakeRect(PlayerVCStateBadgeName, player);
  badge->transform().SetLocalPosition({0, PlayerVCStateBadgeHeight, 0});
  badge->transform().SetLocalScale({0.01f, 0.01f, 0.01f});
  badge->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
  Rect(badge).SetSizeDelta({60, 60});
  auto* group = badge->AddComponent<engine::CanvasGroup>();
  // Hidden until the player's role is known to be a speaker's.
  group->SetAlpha(0.f);
  auto* view = badge->AddComponent<PlayerVCStateView>();
  view->SetParts(group, BadgeImage("MuteMicImage", badge), BadgeImage("UnmuteMicImage", badge),
                 BadgeImage("TalkingImage", badge), BadgeImage("SingingImage", badge));
  auto* presenter = player->AddComponent<PlayerVCStatePresenter>();
  presenter->SetView(view);
  presenter->SetPlayer(std::move(source));
  return presenter;
}

void PlayerVCStateBadge::OnCreate() {
  if (!playerOf_) return;
  engine::Ref<engine::SceneObject> player(&object());
  presenter_ = AddPlayerVCStateBadge(&object(), [player, source = playerOf_]() -> std::shared_ptr<const IReaderUserData> {
    auto* o = player.Get();
    return o ? source(*o) : nullptr;
  });
}

void AddOnlinePlayerVoiceBadge(engine::SceneObject& onlinePlayerTemplate) {
  onlinePlayerTemplate.AddComponent<PlayerVCStateBadge>()->SetPlayerOf(
      [](engine::SceneObject& player) -> std::shared_ptr<const IReaderUserData> {
        auto* state = player.GetComponent<OnlinePlayerState>();
        return state ? state->SharedUserData() : nullptr;
      });
}

}  // namespace hv
