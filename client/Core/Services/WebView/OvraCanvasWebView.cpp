/*
 * Owns a canvas web view and carries texts both ways between its page and the app. A text from the
 * page enters through OnPageText, which sets console reports aside, parses the rest and, once the
 * trust and tap checks pass, publishes the argument on the stream kept in events_ for that
 * command. Records for the page wait until the view is initialised and are then posted. OnCreate
 * has to run before anything is sent, because it makes the view and subscribes the built-in
 * answers.
 */
#include "Core/Services/WebView/OvraCanvasWebView.h"

#include "Core/Records/Server/ApiParameter.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Services/WebView/WebViewCommandLine.h"
#include "Core/Services/WebView/WebViewRecords.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/WebView/WebPageTrust.h"
#include "Core/Services/WebView/WebViewLogger.h"
#include "Core/Services/WebView/WebViewPageRelay.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"
#include "engine/WebView/CanvasWebViews.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

// Commands that act for the user: only a trusted page may send them.
bool ActsForTheUser(WebViewReceiveCommandType type) {
  using T = WebViewReceiveCommandType;
  return type == T::ChangeArea || type == T::BattleAction || type == T::Prize || type == T::ShowPrizeDisplay;
}

// Commands that leave the app (the system browser): only on the user's own tap.
bool NeedsUserAction(WebViewReceiveCommandType type) { return type == WebViewReceiveCommandType::ClickedLink; }

// The page gets the text "error" both without a domain service and when reading the environment
// throws, so its request is answered in either case.
std::string EnvironmentText(const DomainService* domains) {
  if (!domains) return "error";
  try {
    return AppEnvironmentExtension::ToString(domains->Domain().Environment());
  } catch (const engine::InvalidOperationException&) {
    return "error";
  }
}

}  // namespace

// The stream for a type is made by its first subscriber and stays in the map after its handlers
// are gone. OnPageText drops commands whose type has no stream.
engine::Disposable OvraCanvasWebView::Subscribe(WebViewReceiveCommandType type,
                                                std::function<void(const Arguments&)> handler) {
  auto& stream = events_[type];
  if (!stream) stream = std::make_shared<engine::Subject<Arguments>>();
  return stream->AsObservable().Subscribe(std::move(handler));
}

bool OvraCanvasWebView::IsPageTrusted() const { return view_ && WebPageTrust::IsTrusted(view_->Url(), domains_); }

engine::Task<void> OvraCanvasWebView::WaitUntilInitialized() {
  if (!view_) throw engine::InvalidOperationException("the web view is gone");
  auto ready = view_->WaitUntilInitialized(DestroyToken());
  co_await ready;
}

engine::Task<void> OvraCanvasWebView::Send(std::string recordJson) {
  auto ready = WaitUntilInitialized();
  co_await ready;
  view_->PostMessage(std::move(recordJson));
}

// Trust is checked after the wait, since the page may have changed during it. For an untrusted
// page the record is dropped silently and the task still completes normally.
engine::Task<void> OvraCanvasWebView::SendToTrustedPage(std::string recordJson) {
  auto ready = WaitUntilInitialized();
  co_await ready;
  if (!IsPageTrusted()) co_return;
  view_->PostMessage(std::move(recordJson));
}

engine::Task<void> OvraCanvasWebView::SetAtoken() {
  auto ready = WaitUntilInitialized();
  co_await ready;
  if (!IsPageTrusted()) {
    engine::Debug::LogWarning("web view: no access token for a page outside the web domain");
    co_return;
  }
  // Values go in as JSON string literals: no character of them can change the script.
  const std::string token = nlohmann::json(ApiParameter::GetValue(ApiParameter::AtokenKey)).dump();
  // For a token tok"en the script reads localStorage.setItem("accessToken", "tok\"en"): dump()
  // supplies the outer quotes as well as the escapes.
  auto writingToken = view_->EvaluateJavaScript("localStorage.setItem(\"accessToken\", " + token + ")", DestroyToken());
  co_await writingToken;
  // The page may have moved on meanwhile: ask again before the second write.
  if (!IsPageTrusted()) co_return;
  const std::string user = nlohmann::json(ApiParameter::GetValue(ApiParameter::UserIdKey)).dump();
  auto writingUser = view_->EvaluateJavaScript("localStorage.setItem(\"userId\", " + user + ")", DestroyToken());
  co_await writingUser;
}

// The order of the checks matters: a console report may quote a command in its data, so it is
// taken out before any parsing.
void OvraCanvasWebView::OnPageText(const std::string& text, bool userAction) {
  if (WebViewCommandLine::IsConsoleReport(text)) {
    WebViewLogger::HandleLogMessage(text);
    return;
  }
  std::optional<WebViewCommandLine::Line> line = WebViewCommandLine::Read(text);
  if (!line) return;
  // find, not operator[], so texts from the page never add entries to the map. A command nobody
  // subscribed to ends here without a log line, before trust is even asked.
  auto it = events_.find(line->type);
  if (it == events_.end() || line->type == WebViewReceiveCommandType::None) return;
  if (ActsForTheUser(line->type) && !IsPageTrusted()) {
    engine::Debug::LogWarning("web view: ignored \"{}\" from a page outside the web domain", line->word);
    return;
  }
  if (NeedsUserAction(line->type) && !userAction) {
    engine::Debug::LogWarning("web view: ignored \"{}\" that the page sent without the user's tap", line->word);
    return;
  }
  // The stream may lose its last handler (or the view) while it publishes.
  std::shared_ptr<engine::Subject<Arguments>> stream = it->second;
  // The list has exactly one element, even for a command without arguments: "get-basic-info"
  // publishes {""}, so a handler may read args[0].
  stream->OnNext(Arguments{std::move(line->argument)});
}

// An untrusted page still gets an answer with the bundle id, platform and version, but its token
// is the empty text. The log line uses the form without the token, so the token stays out of the
// log.
void OvraCanvasWebView::AnswerBasicInfo() {
  SendBasicInfoData record = WebViewBasicInfoData::GetBasicInfoData();
  if (!IsPageTrusted()) record.data.atoken.clear();
  engine::Debug::Log("basic-info-send: {}", record.ToJsonWithoutToken());
  Send(record.ToJson()).Forget();
}

// The view starts hidden and is shown by OnEnable. Handlers that need the component hold a Ref and
// test it, so a late event after destruction does nothing.
void OvraCanvasWebView::OnCreate() {
  view_ = engine::CanvasWebViews::Current().Create();
  view_->SetVisible(false);
  engine::Ref<OvraCanvasWebView> self(this);
  view_->OnMessageReceived()
      .Subscribe([self](const engine::WebViewMessage& message) {
        if (auto* v = self.Get()) v->OnPageText(message.text, message.userAction);
      })
      .AddTo(subscriptions_);
  // A new document starts without the scripts of the last one, so the logger goes in again after
  // each finished load.
  view_->OnLoadProgress()
      .Subscribe([self](const engine::WebViewLoadEvent& e) {
        if (e.type != engine::WebViewLoadEventType::Finished) return;
        if (auto* v = self.Get()) WebViewLogger::InjectLogger(v->view_.get(), v->DestroyToken()).Forget();
      })
      .AddTo(subscriptions_);
  Subscribe(WebViewReceiveCommandType::PlayTapSound, [tap = tapFeedback_](const Arguments&) {
    tap->Tap();
  }).AddTo(subscriptions_);
  Subscribe(WebViewReceiveCommandType::RequestEnvironment, [self](const Arguments&) {
    if (auto* v = self.Get()) v->Send(CommonSendData{"env", EnvironmentText(v->domains_)}.ToJson()).Forget();
  }).AddTo(subscriptions_);
  Subscribe(WebViewReceiveCommandType::GetBasicInfo, [self](const Arguments&) {
    if (auto* v = self.Get()) v->AnswerBasicInfo();
  }).AddTo(subscriptions_);
  relay_->Join(this);
}

void OvraCanvasWebView::OnStart() { UpdateRect(); }

void OvraCanvasWebView::OnEnable() {
  if (view_) view_->SetVisible(true);
  UpdateRect();
}

void OvraCanvasWebView::OnDisable() {
  if (view_) view_->SetVisible(false);
}

void OvraCanvasWebView::OnLateUpdate() { UpdateRect(); }

// Places the view over the UI object. With a screen height of 1080 and opposite corners (100,200)
// and (500,800), the view gets x 100, y 1080 - 800 = 280, width 400 and height 600. Taking min and
// max keeps the size from going negative when the object is mirrored.
void OvraCanvasWebView::UpdateRect() {
  if (!view_) return;
  auto* rect = engine::RectTransform::Of(&object());
  if (!rect) return;
  // Corners in screen pixels, origin bottom left; the view's origin is the top left.
  const auto corners = rect->GetWorldCorners();
  const float left = std::min(corners[0].x, corners[2].x);
  const float right = std::max(corners[0].x, corners[2].x);
  const float bottom = std::min(corners[0].y, corners[2].y);
  const float top = std::max(corners[0].y, corners[2].y);
  engine::WebViewRect r;
  r.x = static_cast<int>(std::lround(left));
  r.y = static_cast<int>(std::lround(static_cast<float>(engine::Screen::height()) - top));
  r.width = static_cast<int>(std::lround(right - left));
  r.height = static_cast<int>(std::lround(top - bottom));
  // This runs every late update, so an unchanged rectangle must neither reach the view nor fill
  // the log.
  if (r == view_->ScreenRect()) return;
  engine::Debug::LogDebug("web view: at {},{} {}x{}", r.x, r.y, r.width, r.height);
  view_->SetScreenRect(r);
}

// The relay is looked up again rather than used through relay_, so one that is no longer
// registered is not touched. Subscriptions end before the streams and the view they listen to are
// released.
void OvraCanvasWebView::OnDestroy() {
  if (auto* relay = ServiceLocator::TryGet<WebViewPageRelay>()) relay->Leave(this);
  subscriptions_.Dispose();
  events_.clear();
  view_.reset();
}

}  // namespace hv
