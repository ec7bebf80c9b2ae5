// The area chat's per-frame cost: the log of 20 measured lines taking one new line
// (the new row measured, the list laid out again) while 50 avatar bubbles are in view,
// and the same frame without a new line.
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Room/Chat/TextChatModel.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/UI/Chat/ChatHudTestSupport.h"

#include "engine/Core/Testing.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLogLines = 20;
constexpr int kBubbles = 50;

// One area's chat HUD: a full log and 50 bubbles shown (held, so they stay in view).
struct ChatScene {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  hv::testing::ChatHud hud;
  hv::TextChatCellController* log = nullptr;
  std::vector<hv::SpeechBubbleView*> bubbles;
  std::shared_ptr<hv::TextChatModel> hub;
  int next = 0;

  ChatScene() {
    log = hud.MakeLog();
    for (int i = 0; i < kBubbles; ++i) {
      auto* bubble = hud.MakeBubble(1000 + i, "Bubble");
      bubble->showTime = 1e9f;
      bubbles.push_back(bubble);
    }
    engine::testing::RunFrames(1);
    hub = hv::ModelLocator::GetOrSet(std::make_shared<hv::TextChatModel>(), true);
    for (int i = 0; i < kLogLines; ++i) Say();
    for (int i = 0; i < kBubbles; ++i) {
      bubbles[static_cast<size_t>(i)]->Text()->SetText("on my way to the tower, wait for me " + std::to_string(i));
      bubbles[static_cast<size_t>(i)]->Show();
    }
    engine::testing::RunFrames(40);  // every bubble faded in
  }

  // A line of a user with no avatar bubble here: only the log takes it.
  void Say() {
    const int n = next++;
    std::string msg = n % 3 ? "see you at the gate " : "きょうは塔の上で会いましょう、みんなで集合 ";
    msg += std::to_string(n);
    if (n % 4 == 0) msg += " and then we go down to the harbour together, bring the lantern";
    hub->OnReceive(hv::TextChatData{0, "Player " + std::to_string(n % 7), msg, "", "", false});
  }
};

void BM_ChatFrameWithNewLine(benchmark::State& state) {
  ChatScene scene;
  for (auto _ : state) {
    scene.Say();
    scene.loop.Loop().RunFrame();
  }
  if (scene.log->data().size() != static_cast<size_t>(kLogLines)) state.SkipWithError("the log lost its lines");
}
BENCHMARK(BM_ChatFrameWithNewLine)->Unit(benchmark::kMicrosecond);

void BM_ChatFrameIdle(benchmark::State& state) {
  ChatScene scene;
  for (auto _ : state) scene.loop.Loop().RunFrame();
}
BENCHMARK(BM_ChatFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
