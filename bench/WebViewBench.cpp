// The page bridge's round trip in the real browser engine: the development server's
// test page posts "request-env", the canvas web view's handler answers "env", and the
// page posts the next request as soon as the answer arrives. Each round trip is the
// time between two requests reaching the client; the median over 1,000 messages is
// the counter "round_trip_us". Needs a display (xvfb-run -a bench/WebViewBench).
//
// Budget: one 30 fps frame (33 ms). A page waits for the client's answer before it
// draws its next state, so an answer within the frame it was asked in keeps the page
// from lagging a frame behind the world; no bare anchor exists here, as the page's side
// of the transport is the browser engine's own.

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "Core/Services/WebView/OvraCanvasWebView.h"
#include "Core/Services/WebView/WebViewPageRelay.h"

#include "devserver/DevServer.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/WebView/CanvasWebViews.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 1000;

void BM_BridgeRoundTrip(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  setenv("NO_AT_BRIDGE", "1", 0);
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  hv::ServiceLocator::Bind<hv::IWebViewPageRelay, hv::WebViewPageRelay>();
  std::string error;
  if (!engine::CanvasWebViews::Current().UseBrowserEngine(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto root = std::filesystem::temp_directory_path() / ("hv-webview-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "content");
  {
    hv::devserver::DevServer server({.port = 0, .contentDirectory = root / "content", .dataDirectory = root});
    server.Start();
    auto* object = engine::SceneObject::Create<engine::RectTransform>("Page");
    engine::RectTransform::Of(object)->SetSizeDelta({800, 600});
    // Injected before it wakes, as the web view dialogs make it.
    object->SetActive(false);
    auto* canvas = object->AddComponent<hv::OvraCanvasWebView>();
    hv::TemplateLifetimeScope::Inject(*object);
    object->SetActive(true);
    std::vector<Clock::time_point> arrivals;
    auto counting = canvas->Subscribe(hv::WebViewReceiveCommandType::RequestEnvironment,
                                      [&](const hv::OvraCanvasWebView::Arguments&) { arrivals.push_back(Clock::now()); });
    auto loaded = canvas->WebView()->WaitForNextPageLoad({});
    canvas->WebView()->Load(server.BaseUrl() + "/web/qk2/bridge-test", {});
    const auto limit = Clock::now() + std::chrono::seconds(30);
    while (!loaded.IsCompleted() && Clock::now() < limit) loop.Loop().RunFrame();
    auto echo = canvas->WebView()->EvaluateJavaScript(
        "window.hvBench = { left: 0 };"
        "window.addEventListener('hvmessage', function (e) {"
        "  if (JSON.parse(e.detail).type === 'env' && hvBench.left-- > 0) hvBridge.post('request-env');"
        "}); 1",
        {});
    while (!echo.IsCompleted() && Clock::now() < limit) loop.Loop().RunFrame();
    std::vector<double> medians;
    for (auto _ : state) {
      arrivals.clear();
      auto start = canvas->WebView()->EvaluateJavaScript(
          "hvBench.left = " + std::to_string(kMessages) + "; hvBridge.post('request-env'); 1", {});
      const auto deadline = Clock::now() + std::chrono::seconds(60);
      while (static_cast<int>(arrivals.size()) < kMessages + 1 && Clock::now() < deadline) loop.Loop().RunFrame();
      if (static_cast<int>(arrivals.size()) < kMessages + 1) {
        state.SkipWithError("the page stopped answering");
        break;
      }
      std::vector<double> trips;
      for (size_t i = 1; i < arrivals.size(); ++i) {
        trips.push_back(std::chrono::duration<double, std::micro>(arrivals[i] - arrivals[i - 1]).count());
      }
      std::nth_element(trips.begin(), trips.begin() + trips.size() / 2, trips.end());
      medians.push_back(trips[trips.size() / 2]);
    }
    if (!medians.empty()) {
      std::sort(medians.begin(), medians.end());
      state.counters["round_trip_us"] = medians[medians.size() / 2];
    }
    counting.Dispose();
    engine::Destroy(object);
    loop.Loop().RunFrame();
  }
  std::filesystem::remove_all(root);
}
BENCHMARK(BM_BridgeRoundTrip)->Iterations(bench::Short(5))->Unit(benchmark::kMillisecond);

}  // namespace
