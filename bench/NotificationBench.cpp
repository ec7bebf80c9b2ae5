// Notifications under load: one second of game (30 frames) in which 100 notifications
// arrive, each lighting a badge and asking for a banner, with the banner's queue and
// five badge buttons' models live, headless; and the envelope parse of the service
// against a bare JSON parse of the same bytes.
#include "AV/IVibrationService.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "Core/Services/Notification/NotificationModel.h"
#include "Core/Services/Notification/NotificationEnvelope.h"
#include "Core/UI/Notification/QKNotificationPresenter.h"
#include "Core/UI/Notification/QKNotificationView.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace {

// Feeds prebuilt notification texts to the notification service over a simulated second while a
// headless banner and badge models react, and separately times parsing one such text. Each timed
// second gets a new scene, built and torn down with the clock paused. The two parse benchmarks
// read identical bytes, so their difference shows what the service's envelope adds to a bare JSON
// parse.
constexpr int kPerSecond = 100;
constexpr int kFramesPerSecond = 30;

struct Silent final : hv::IVibrationService {
  void Vibrate(hv::VibrationType) override {}
};

std::string Envelope(int n) {
  static const int categories[] = {1, 2, 3, 6, 7};
  // The category cycles with n while names and counts carry n itself: n = 7 takes categories[2],
  // which is 3, with "Player 7" and count 7.
  nlohmann::json e{{"action", "notification"},
                   {"notificationType", "messageReceived"},
                   {"notificationCategory", categories[n % 5]},
                   {"timestamp", "2026-12-28T23:00:00Z"},
                   {"isNotificationDisplay", true},
                   {"isBadgeDisplay", true},
                   {"localizeKey", {{"notificationTitle", "T"}, {"notificationMessage", "M"}}},
                   {"friendInvitationRejected", {{"friendId", n}, {"friendName", "Player " + std::to_string(n)}}},
                   {"customData", {{"userName", "Player " + std::to_string(n)}, {"count", n}}}};
  return e.dump();
}

// The HUD's banner with its card template, and one badge model per menu button.
struct BannerScene {
  engine::testing::TestLoop loop;
  // Members are destroyed in reverse order, so the service scope goes before the loop declared
  // above it.
  hv::testing::ServiceLocatorTestScope services;
  std::vector<std::shared_ptr<hv::INotificationModel>> badges;
  std::vector<std::string> texts;
  // Counts each time a badge reports true. The subscriptions capture this, so the scene must stay
  // at one address; the benchmark holds it by pointer.
  int lit = 0;

  BannerScene() {
    // The keys T and M are the ones Envelope puts in localizeKey, and the placeholders bear the
    // names of its customData members. Change them together.
    hv::StandInLocalizationService::Install().SetTable({{"T", "Message from ${userName}"}, {"M", "${count} new"}});
    hv::ServiceLocator::Add<hv::IVibrationService>(new Silent);
    auto* canvas = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* banner = engine::SceneObject::Create<engine::RectTransform>("Banner", canvas);
    auto* card = engine::SceneObject::Create<engine::RectTransform>("Card", banner);
    engine::RectTransform::Of(card)->SetSizeDelta({640, 150});
    auto* cell = card->AddComponent<hv::QKNotificationCell>();
    cell->titleText = engine::SceneObject::Create<engine::RectTransform>("Title", card)->AddComponent<engine::Label>();
    cell->messageText = engine::SceneObject::Create<engine::RectTransform>("Message", card)->AddComponent<engine::Label>();
    // The card serves only as the view's template, so it is switched off once its labels are
    // attached.
    card->SetActive(false);
    auto* view = hv::TemplateLifetimeScope::Inject(banner->AddComponent<hv::QKNotificationView>());
    view->cellTemplate = cell;
    banner->AddComponent<hv::QKNotificationPresenter>()->Construct(hv::ServiceLocator::Get<hv::QKNotificationService>(),
                                                                  view);
    for (auto category : {socket::NOTIFICATION_CATEGORY_CLAN, socket::NOTIFICATION_CATEGORY_FRIEND,
                          socket::NOTIFICATION_CATEGORY_MESSAGE, socket::NOTIFICATION_CATEGORY_PRESENT,
                          socket::NOTIFICATION_CATEGORY_BATTLE}) {
      auto model = hv::NotificationModelFactory::CreateForCategory(category);
      model->HasNotification().Subscribe([this](const bool& on) { lit += on ? 1 : 0; });
      badges.push_back(model);
    }
    // Texts are made here, outside the timed part, so building JSON does not count as notification
    // cost.
    for (int i = 0; i < kPerSecond; ++i) texts.push_back(Envelope(i));
    // One frame runs before timing, so the first frame of the new objects is not measured.
    engine::testing::RunFrames(1);
  }
  ~BannerScene() {
    // The destructor body runs before any member is destroyed, so the models are disposed while
    // the services and the loop still exist.
    for (auto& b : badges) b->Dispose();
  }
};

void BM_HundredNotificationsInOneSecond(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<BannerScene>();
    auto* service = hv::ServiceLocator::Get<hv::QKNotificationService>();
    state.ResumeTiming();
    int sent = 0;
    for (int frame = 0; frame < kFramesPerSecond; ++frame) {
      // Multiplying before dividing spreads 100 over 30 frames without drift: the running totals
      // are 3, 6, 10 and so on, and the last frame gives 30 * 100 / 30 = 100, so none is left
      // unsent.
      const int due = (frame + 1) * kPerSecond / kFramesPerSecond;
      for (; sent < due; ++sent) {
        service->OnReceiveMessage(scene->texts[static_cast<size_t>(sent)], hv::NotificationSource::WebSocket);
      }
      engine::testing::RunFrames(1);
    }
    benchmark::DoNotOptimize(scene->lit);
    state.PauseTiming();
    // The old scene is torn down while the clock is stopped, and before the next iteration builds
    // another with its own loop and service scope.
    scene.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kPerSecond);
  // Time per iteration is one second of game: 30 frames.
  state.counters["frames"] = kFramesPerSecond;
}
BENCHMARK(BM_HundredNotificationsInOneSecond)->Unit(benchmark::kMillisecond);

void BM_EnvelopeParse(benchmark::State& state) {
  // Keep this argument equal to the one in BM_BareJsonParse, or the two results stop being
  // comparable.
  const std::string text = Envelope(7);
  for (auto _ : state) {
    auto envelope = hv::NotificationEnvelope::Parse(text);
    benchmark::DoNotOptimize(envelope);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EnvelopeParse);

void BM_BareJsonParse(benchmark::State& state) {
  const std::string text = Envelope(7);
  for (auto _ : state) {
    auto document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareJsonParse);

}  // namespace
