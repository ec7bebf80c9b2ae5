/*
 * Plays a browser's part without fetching a page or running a script: a load is a history entry
 * plus events, and a script is recorded, then answered by a hook or a few built-in forms. Load,
 * GoBack, GoForward and Reload lead to StartLoad, which reports Started at once and the outcome
 * from a callback scheduled for the Input phase. Each new load and the destructor raise a shared
 * counter, and a callback whose number no longer matches does nothing.
 */
#include "engine/WebView/InProcessWebView.h"

#include "engine/WebView/WebViewWaits.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {

bool Loadable(const std::string& url) {
  return url.starts_with("http://") || url.starts_with("https://") || url.starts_with("about:");
}

// `localStorage.setItem("k", "v"); ...` with JSON string literals only; none otherwise.
std::optional<std::vector<std::pair<std::string, std::string>>> StorageWrites(const std::string& script) {
  // The call must match to the character; even a missing blank after the comma makes the whole
  // script unrecognised.
  static constexpr std::string_view kCall = "localStorage.setItem(";
  std::vector<std::pair<std::string, std::string>> writes;
  size_t at = 0;
  auto skipBlanks = [&] {
    while (at < script.size() && (script[at] == ' ' || script[at] == '\n' || script[at] == ';')) ++at;
  };
  // One JSON string literal starting at `at`.
  auto literal = [&]() -> std::optional<std::string> {
    if (at >= script.size() || script[at] != '"') return std::nullopt;
    // An escape advances by two, so the inner quote of "a\"b" does not end the literal. A trailing
    // backslash can carry `end` past the text, hence the >= check below.
    size_t end = at + 1;
    while (end < script.size() && script[end] != '"') end += script[end] == '\\' ? 2 : 1;
    if (end >= script.size()) return std::nullopt;
    // With exceptions off, malformed JSON comes back as a discarded value, which is_string
    // rejects.
    auto parsed = nlohmann::json::parse(script.substr(at, end - at + 1), nullptr, false);
    if (!parsed.is_string()) return std::nullopt;
    at = end + 1;
    return parsed.get<std::string>();
  };
  skipBlanks();
  while (at < script.size()) {
    // One foreign statement rejects everything, so a script is never applied in part.
    if (script.compare(at, kCall.size(), kCall) != 0) return std::nullopt;
    at += kCall.size();
    auto key = literal();
    if (!key || script.compare(at, 2, ", ") != 0) return std::nullopt;
    at += 2;
    auto value = literal();
    if (!value || at >= script.size() || script[at] != ')') return std::nullopt;
    ++at;
    writes.emplace_back(std::move(*key), std::move(*value));
    skipBlanks();
  }
  if (writes.empty()) return std::nullopt;
  return writes;
}

}  // namespace

InProcessWebView::InProcessWebView(std::shared_ptr<CanvasWebViews::Registry> registry, std::string userAgent)
    : registry_(std::move(registry)), userAgent_(userAgent.empty() ? "HvInProcessWebView/1.0" : std::move(userAgent)) {
  registry_->views.push_back(this);
  registry_->inProcess.push_back(this);
}

InProcessWebView::~InProcessWebView() {
  // Makes callbacks still scheduled stale before the members go.
  ++*loadGeneration_;
  std::erase(registry_->views, static_cast<ICanvasWebView*>(this));
  std::erase(registry_->inProcess, this);
}

Task<void> InProcessWebView::WaitUntilInitialized(CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  co_return;
}

std::string InProcessWebView::OriginOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return {};
  const size_t end = url.find_first_of("/?#", scheme + 3);
  return url.substr(0, end);
}

void InProcessWebView::Load(std::string url, WebViewHeaders headers) {
  lastHeaders_ = std::move(headers);
  // A refused address leaves the history, the current address and a load under way untouched.
  if (!Loadable(url)) {
    loadProgress_.OnNext({WebViewLoadEventType::Failed, 0, url});
    return;
  }
  // A new load drops the forward entries: with A, B, C and index_ at B, loading D leaves A, B, D.
  // An empty history must stay empty here, or a blank entry would precede the first page.
  history_.resize(history_.empty() ? 0 : index_ + 1);
  history_.push_back(url);
  index_ = history_.size() - 1;
  StartLoad(std::move(url));
}

void InProcessWebView::StartLoad(std::string url) {
  const int generation = ++*loadGeneration_;
  url_ = url;
  loaded_.push_back(url);
  loadProgress_.OnNext({WebViewLoadEventType::Started, 0.1f, url});
  // Held weakly, so the callback can tell that the view is gone before it touches any member.
  std::weak_ptr<int> alive = loadGeneration_;
  FrameLoop::Current().Schedule(Phase::Input, [this, alive, generation, url] {
    auto current = alive.lock();
    if (!current || *current != generation) return true;  // gone, or another load took over
    // Consumed only by a load that gets this far; a superseded one leaves the flag for its
    // successor.
    const bool failed = failNext_;
    failNext_ = false;
    if (failed) {
      loadProgress_.OnNext({WebViewLoadEventType::Failed, 1, url});
      return true;
    }
    SetPageTitle(url);
    loadProgress_.OnNext({WebViewLoadEventType::Updated, 1, url});
    loadProgress_.OnNext({WebViewLoadEventType::Finished, 1, url});
    return true;
  });
}

Task<bool> InProcessWebView::WaitForNextPageLoad(CancellationToken ct) {
  auto source = std::make_shared<TaskCompletionSource<bool>>();
  auto subscription = std::make_shared<Disposable>();
  *subscription = loadProgress_.AsObservable().Subscribe([source](const WebViewLoadEvent& e) {
    if (e.type == WebViewLoadEventType::Finished) source->TrySetResult(true);
    if (e.type == WebViewLoadEventType::Failed) source->TrySetResult(false);
  });
  auto wait = webview_internal::AwaitCompletion(source, std::move(ct));
  // The failure is held back so that the subscription is disposed on either path. Only locals are
  // used after the wait, since the view may be destroyed by then.
  std::exception_ptr failure;
  bool finished = false;
  try {
    finished = co_await wait;
  } catch (...) {
    failure = std::current_exception();
  }
  subscription->Dispose();
  if (failure) std::rethrow_exception(failure);
  co_return finished;
}

void InProcessWebView::GoBack() {
  if (index_ == 0 || history_.empty()) return;
  --index_;
  StartLoad(history_[index_]);
}

void InProcessWebView::GoForward() {
  // Also covers an empty history, where index_ + 1 is already past the size.
  if (index_ + 1 >= history_.size()) return;
  ++index_;
  StartLoad(history_[index_]);
}

void InProcessWebView::Reload() {
  if (!url_.empty()) StartLoad(url_);
}

void InProcessWebView::SetPageTitle(std::string title) {
  // An unchanged title raises no event, for instance when the same address is reloaded.
  if (title == title_) return;
  title_ = std::move(title);
  titleChanged_.OnNext(title_);
}

Task<std::string> InProcessWebView::EvaluateJavaScript(std::string script, CancellationToken ct) {
  ct.ThrowIfCancellationRequested();
  // Recorded first, so scripts that the hook answers are kept too.
  scripts_.push_back(script);
  if (scriptAnswer_) {
    // A hook that returns no value lets the built-in answers below have their turn.
    if (auto answer = scriptAnswer_(script)) co_return *answer;
  }
  if (script == "navigator.userAgent") co_return userAgent_;
  if (auto writes = StorageWrites(script)) {
    if (url_.empty()) throw std::runtime_error("no page is loaded");
    // Pages of one origin share their entries within this view, and a repeated key keeps the last
    // value.
    auto& storage = storage_[OriginOf(url_)];
    for (auto& [key, value] : *writes) storage[key] = value;
  }
  // A script that nothing recognises still succeeds, with empty text.
  co_return std::string();
}

}  // namespace engine
