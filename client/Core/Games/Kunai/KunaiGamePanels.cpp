/*
 * Runs the kunai game's panels. SetParts stores references to the parts and turns button clicks
 * into events; after that, the caller's Show, Close, Setup and Update calls change what the
 * labels, images and objects show. Parts are reached through references that can be empty, and a
 * missing part is skipped. The result board takes the most work: once placed, it moves between the
 * sign's canvas and its screen parent as the camera's view changes, while a delayed sequence
 * reveals its lines. Score pop-ups are pooled coroutines, and the ranking rebuilds its rows on
 * each Setup.
 */
#include "Core/Games/Kunai/KunaiGamePanels.h"

#include "Core/Games/Kunai/KunaiGameRules.h"
#include "Core/Games/Kunai/KunaiGameSession.h"
#include "Core/World/Gimmick/Status/ParentConstraint.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Input/Input.h"
#include "engine/Math/Random.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <algorithm>
#include <cmath>

namespace hv {

namespace {

// The static empty string gives callers a valid reference to return even when the label is gone.
const std::string& TextOf(const engine::Ref<engine::Label>& label) {
  static const std::string none;
  return label.Get() ? label->text() : none;
}

void SetText(const engine::Ref<engine::Label>& label, std::string text) {
  if (auto* l = label.Get()) l->SetText(std::move(text));
}

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (auto* object = o.Get()) object->SetActive(shown);
}

// Reads the object's own active flag, so a panel under a hidden parent still counts as shown.
bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get() != nullptr && o->IsActiveSelf(); }

}  // namespace

/* TITLE */

void KunaiGameTitle::SetParts(engine::SceneObject* view, engine::Button* startButton, engine::Button* rankingButton,
                              engine::Label* restTimeText) {
  uiView_ = engine::Ref<engine::SceneObject>(view);
  restTimeText_ = engine::Ref<engine::Label>(restTimeText);
  if (startButton) {
    // AddTo(this) ties the listener to this panel's life, because the lambda captures this and
    // must not outlive it. The event goes out before Close, so a handler that shows the title
    // again would have that undone.
    startButton->onClick
        .AddListener([this] {
          onClickStart_.OnNext(engine::Unit{});
          Close();
        })
        .AddTo(this);
  }
  if (rankingButton) rankingButton->onClick.AddListener([this] { onClickRanking_.OnNext(engine::Unit{}); }).AddTo(this);
}

void KunaiGameTitle::Show() { SetShown(uiView_, true); }
void KunaiGameTitle::Close() { SetShown(uiView_, false); }
bool KunaiGameTitle::IsShown() const { return Shown(uiView_); }
void KunaiGameTitle::UpdateRestTime(int32_t restTime) { SetText(restTimeText_, std::to_string(restTime)); }
const std::string& KunaiGameTitle::RestTimeText() const { return TextOf(restTimeText_); }

/* IN GAME */

void KunaiGameInGameUI::SetParts(engine::SceneObject* view, engine::Label* scoreText, engine::SceneObject* timeView,
                                 engine::Label* timeText, engine::Image* timeGauge, engine::Button* cancelButton,
                                 engine::Button* timeScaleButton) {
  uiView_ = engine::Ref<engine::SceneObject>(view);
  scoreText_ = engine::Ref<engine::Label>(scoreText);
  timeView_ = engine::Ref<engine::SceneObject>(timeView);
  timeText_ = engine::Ref<engine::Label>(timeText);
  timeGauge_ = engine::Ref<engine::Image>(timeGauge);
  timeScaleButton_ = engine::Ref<engine::Button>(timeScaleButton);
  if (cancelButton) cancelButton->onClick.AddListener([this] { onClickCancel_.OnNext(engine::Unit{}); }).AddTo(this);
  if (timeScaleButton) {
    timeScaleButton->onClick.AddListener([this] { onClickTimeScale_.OnNext(engine::Unit{}); }).AddTo(this);
  }
}

void KunaiGameInGameUI::SetDevelopBuild(bool develop) {
  developBuild_ = develop;
  // Works together with OnStart, so the button appears whether the flag is set before or after the
  // start. Passing false stops the key toggle but does not hide a button already shown.
  if (develop && timeScaleButton_.Get()) timeScaleButton_->object().SetActive(true);
}

void KunaiGameInGameUI::OnStart() {
  if (developBuild_ && timeScaleButton_.Get()) timeScaleButton_->object().SetActive(true);
}

void KunaiGameInGameUI::OnUpdate() {
  if (!developBuild_ || timeScaleButton_.Get() == nullptr) return;
  using engine::Input;
  using engine::Key;
  // Either key may be held first. GetKeyDown holds only in the frame of the press, so keeping both
  // keys down toggles the button once rather than every frame.
  if ((Input::GetKey(Key::H) && Input::GetKeyDown(Key::B)) || (Input::GetKey(Key::B) && Input::GetKeyDown(Key::H))) {
    auto& button = timeScaleButton_->object();
    button.SetActive(!button.IsActiveSelf());
  }
}

void KunaiGameInGameUI::Show() { SetShown(uiView_, true); }
void KunaiGameInGameUI::Close() { SetShown(uiView_, false); }
bool KunaiGameInGameUI::IsShown() const { return Shown(uiView_); }
void KunaiGameInGameUI::UpdateScore(int32_t score) { SetText(scoreText_, std::to_string(score)); }

// Must run before UpdateTime for a new wave, because the gauge's share is worked out against the
// total kept here.
void KunaiGameInGameUI::SetupTimer(float totalTime) {
  totalTime_ = totalTime;
  UpdateTime(totalTime);
}

void KunaiGameInGameUI::UpdateTime(float restTime) {
  // Rounded up, so the count reaches 0 only when no time is left: with 3.5 s of 10 s remaining the
  // text is 4 and the gauge 0.35, and with 0.1 s the text is still 1.
  SetText(timeText_, std::to_string(static_cast<int32_t>(std::ceil(restTime))));
  // Without a positive total the gauge reads empty instead of dividing by zero.
  const float rate = totalTime_ > 0 ? restTime / totalTime_ : 0.f;
  if (auto* gauge = timeGauge_.Get()) {
    gauge->SetFillAmount(rate);
    gauge->SetColor(GetGaugeColor(rate));
  }
}

engine::Color KunaiGameInGameUI::GetGaugeColor(float rate) const {
  // The first entry whose upper bound reaches the rate wins, so the list must be in ascending
  // order. With bounds 0.3 and 1.0, a rate of 0.25 takes the first colour and 0.35 the second. An
  // empty list, or a rate above every bound, gives white.
  for (const GaugeColorData& entry : gaugeColorDataList_) {
    if (entry.upperRestTimeRate >= rate) return entry.color;
  }
  return engine::Color(1, 1, 1, 1);
}

void KunaiGameInGameUI::SetTimerVisible(bool isVisible) { SetShown(timeView_, isVisible); }
bool KunaiGameInGameUI::IsTimerVisible() const { return Shown(timeView_); }
const std::string& KunaiGameInGameUI::ScoreText() const { return TextOf(scoreText_); }
const std::string& KunaiGameInGameUI::TimeText() const { return TextOf(timeText_); }
float KunaiGameInGameUI::GaugeFill() const { return timeGauge_.Get() ? timeGauge_->fillAmount() : 0.f; }

/* RESULT */

void KunaiGameResult::SetParts(engine::SceneObject* board, engine::SceneObject* buttons, engine::Button* retryButton, engine::Button* rankingButton,
                               engine::Label* successText, engine::Label* failureText, engine::Label* scoreText,
                               engine::SceneObject* successView, engine::SceneObject* failureView,
                               engine::SceneObject* scoreView) {
  board_ = engine::Ref<engine::SceneObject>(board);
  // The built opacity is read once here, since SetGroundAlpha later overwrites it on the image and
  // Hang needs it back for the sign.
  if (auto* ground = board != nullptr ? board->GetComponent<engine::Image>() : nullptr) boardAlpha_ = ground->color().a;
  // Parent and sibling index are taken while the board still stands in its screen place; Hang uses
  // them to bring it back from the sign.
  if (board != nullptr && board->parent() != nullptr) {
    screenParent_ = engine::Ref<engine::SceneObject>(board->parent());
    screenIndex_ = board->transform().GetSiblingIndex();
  }
  uiView_ = engine::Ref<engine::SceneObject>(buttons);
  successText_ = engine::Ref<engine::Label>(successText);
  failureText_ = engine::Ref<engine::Label>(failureText);
  scoreText_ = engine::Ref<engine::Label>(scoreText);
  successView_ = engine::Ref<engine::SceneObject>(successView);
  failureView_ = engine::Ref<engine::SceneObject>(failureView);
  scoreView_ = engine::Ref<engine::SceneObject>(scoreView);
  if (retryButton) {
    retryButton->onClick
        .AddListener([this] {
          onClickRetry_.OnNext(engine::Unit{});
          Close();
        })
        .AddTo(this);
  }
  if (rankingButton) rankingButton->onClick.AddListener([this] { onClickRanking_.OnNext(engine::Unit{}); }).AddTo(this);
}

void KunaiGameResult::SetWorldBoard(engine::SceneObject* worldCanvas, engine::Vector2 buttonsOnSign) {
  worldCanvas_ = engine::Ref<engine::SceneObject>(worldCanvas);
  buttonsOnSign_ = buttonsOnSign;
}

engine::Task<void> KunaiGameResult::SetupScoreBoard(engine::Ref<AreaImporter> areaImporter) {
  // The wait also ends when the importer is gone, and placement is then still tried. The destroy
  // token stops the wait along with this panel.
  auto ready = engine::WaitUntil([areaImporter] { return areaImporter.Get() == nullptr || areaImporter->IsComplete(); }, DestroyToken());
  co_await ready;
  if (!PlaceScoreBoard()) engine::Debug::Log("kunai game: the world has no {}; the result is a screen panel", ScoreBoardName);
}

bool KunaiGameResult::PlaceScoreBoard() {
  engine::SceneObject* sign = engine::SceneManager::Instance().FindObjectByName(ScoreBoardName);
  engine::SceneObject* canvas = worldCanvas_.Get();
  engine::SceneObject* board = board_.Get();
  auto* constraint = canvas ? canvas->GetComponent<ParentConstraint>() : nullptr;
  // The sign, the board and the canvas's constraint are all needed; without one of them nothing
  // has been changed yet and the result stays a screen panel. This check comes before the placed_
  // test, so a later call returns false if the sign can no longer be found.
  if (sign == nullptr || board == nullptr || constraint == nullptr) return false;
  if (placed_) return true;
  auto* boardRect = engine::RectTransform::Of(board);
  const engine::Vector2 size = boardRect ? boardRect->sizeDelta() : engine::Vector2{480, 370};
  // On the sign's front (+z) face, scaled to fit it, when the sign is drawn; else just
  // in front of its origin at the label scale.
  engine::Vector3 offset{0, 0, 0.05f};
  float scale = WorldBoardScale;
  if (auto* renderer = sign->GetComponent<engine::Renderer>()) {
    if (const auto local = renderer->localBounds()) {
      const engine::Vector3 s = sign->transform().worldScale();
      const engine::Vector3 c = local->center;
      const engine::Vector3 e = local->extents;
      offset = {c.x * s.x, c.y * s.y, (c.z + e.z) * std::abs(s.z) + 0.02f};
      // The tighter of the two axes sets the scale, so the whole board fits, and 0.92 leaves a
      // rim. A face 2.4 wide and 1.85 high with a 480 by 370 board gives 0.005 on both axes, hence
      // 0.0046. Flat bounds give 0, which keeps WorldBoardScale. The absolute values let a
      // mirrored sign still yield a positive size.
      const float fit = std::min(2.f * e.x * std::abs(s.x) / size.x, 2.f * e.y * std::abs(s.y) / size.y) * 0.92f;
      if (fit > 0) scale = fit;
    }
  }
  // The canvas takes the board's size, so the corners that SignInView tests are those of the
  // board's area.
  if (auto* canvasRect = engine::RectTransform::Of(canvas)) canvasRect->SetSizeDelta(size);
  canvas->transform().SetLocalScale({scale, scale, scale});
  constraint->SetSourceTransform(&sign->transform());
  constraint->SetTranslationOffset(offset);
  // A canvas reads from behind its own +z: turned, it reads from the sign's front.
  constraint->SetRotationOffset(engine::Quaternion::AngleAxis(180.f, engine::Vector3::Up()));
  constraint->Apply();
  placed_ = true;
  // Hung without asking whether the sign is in view; Show and OnLateUpdate correct that once the
  // board is to be seen.
  Hang(true);
  engine::Debug::Log("kunai game: the result board hangs on {}", ScoreBoardName);
  return true;
}

void KunaiGameResult::OnLateUpdate() {
  if (!Shown(board_)) return;
  if (placed_) {
    const bool seen = SignInView();
    // Reparents only when the answer changes, not in every frame.
    if (seen != onSign_) Hang(seen);
  }
  if (!onSign_) PlaceOnScreen();  // the screen may have turned
}

void KunaiGameResult::SetGroundAlpha(float alpha) {
  auto* ground = board_.Get() != nullptr ? board_->GetComponent<engine::Image>() : nullptr;
  if (ground == nullptr || ground->color().a == alpha) return;
  engine::Color color = ground->color();
  color.a = alpha;
  ground->SetColor(color);
}

void KunaiGameResult::PlaceOnScreen() {
  // The screen panel is never fainter than ScreenPanelAlpha: a ground built at 0.6 is raised to
  // 0.85, one built at 1 stays at 1.
  SetGroundAlpha(std::max(boardAlpha_, ScreenPanelAlpha));
  auto* board = engine::RectTransform::Of(board_.Get());
  auto* parent = engine::RectTransform::Of(screenParent_.Get());
  if (board == nullptr) return;
  float lift = 0;
  if (parent != nullptr) {
    const engine::Rect area = parent->rect();
    // Only an upright area lifts the panel. In an area 1280 high, a centred board 370 high has its
    // foot at 455; with uprightFoot_ at 500 it rises by 45, and with 400 it stays centred.
    if (area.height > area.width) lift = std::max(0.f, uprightFoot_ - (area.height - board->sizeDelta().y) / 2);
  }
  // Called every frame the panel shows: only a change moves it (and lays it out again).
  for (auto* rect : {board, engine::RectTransform::Of(uiView_.Get())}) {
    if (rect != nullptr && rect->anchoredPosition() != engine::Vector2{0, lift}) rect->SetAnchoredPosition({0, lift});
  }
}

bool KunaiGameResult::SignInView() const {
  const engine::Camera* camera = engine::Camera::main();
  const auto* face = engine::RectTransform::Of(worldCanvas_.Get());
  if (camera == nullptr || face == nullptr) return true;  // nothing to tell otherwise by
  // One failing corner is enough to send the board to the screen. A z of 0 or less lies behind the
  // camera, where x and y alone could still look valid. The side margin applies to x only: a
  // corner at x 0.05 fails, while one at y 0.05 passes.
  for (const engine::Vector3& corner : face->GetWorldCorners()) {
    const engine::Vector3 v = camera->WorldToViewportPoint(corner);
    if (v.z <= 0 || v.x < ViewMargin || v.x > 1 - ViewMargin || v.y < 0 || v.y > 1) return false;
  }
  return true;
}

void KunaiGameResult::Hang(bool onSign) {
  engine::SceneObject* board = board_.Get();
  engine::SceneObject* parent = onSign ? worldCanvas_.Get() : screenParent_.Get();
  // Leaves onSign_ as it was, so while the board shows, OnLateUpdate tries the move again in the
  // next frame.
  if (board == nullptr || parent == nullptr) return;
  board->transform().SetParent(&parent->transform(), false);
  // Put back at its old index, since a newly attached child goes last and would be drawn over the
  // buttons.
  if (!onSign) board->transform().SetSiblingIndex(screenIndex_);
  board->transform().SetLocalRotation(engine::Quaternion::Identity());
  board->transform().SetLocalScale({1, 1, 1});
  onSign_ = onSign;
  if (!onSign) {
    PlaceOnScreen();
    return;
  }
  SetGroundAlpha(boardAlpha_);
  if (auto* rect = engine::RectTransform::Of(board)) rect->SetAnchoredPosition({0, 0});
  // The buttons keep their own parent and only shift, so they remain on the screen while the board
  // is on the sign.
  if (auto* buttons = engine::RectTransform::Of(uiView_.Get())) buttons->SetAnchoredPosition(buttonsOnSign_);
}

void KunaiGameResult::Setup(int32_t success, int32_t failure, int32_t score) {
  SetText(successText_, std::to_string(success));
  SetText(failureText_, std::to_string(failure));
  // Points below zero read as 0 on the board: a score of -3 is shown and logged as 0.
  SetText(scoreText_, std::to_string(std::max(score, 0)));
  engine::Debug::Log("kunai game: result board hits {}, misses {}, score {}", success, failure, std::max(score, 0));
}

void KunaiGameResult::Close() {
  // Stops a reveal still waiting on a delay, which would otherwise switch lines back on after the
  // panel has closed.
  if (showCTS_) showCTS_->Cancel();
  for (auto* view : {&uiView_, &successView_, &failureView_, &scoreView_}) SetShown(*view, false);
  SetShown(board_, false);
}

void KunaiGameResult::Show() {
  // Ends an earlier reveal so that two never run at once. Lines already visible are not hidden
  // here, so Close must come first for a fresh reveal.
  if (showCTS_) showCTS_->Cancel();
  showCTS_ = std::make_unique<engine::CancellationTokenSource>();
  // The place is chosen before the board becomes active, so it does not first appear in the wrong
  // spot.
  if (placed_) Hang(SignInView());
  else PlaceOnScreen();
  SetShown(board_, true);
  ShowSequence(showCTS_->Token()).Forget();
}

// Hits appear after 1 s, misses at 1.5 s, the score at 2 s and the buttons at 2.5 s. The delays
// are scaled, so they follow the game's time scale.
engine::Task<void> KunaiGameResult::ShowSequence(engine::CancellationToken token) {
  auto first = engine::Delay(1000, engine::DelayType::Scaled, token);
  co_await first;
  SetShown(successView_, true);
  auto second = engine::Delay(500, engine::DelayType::Scaled, token);
  co_await second;
  SetShown(failureView_, true);
  auto third = engine::Delay(500, engine::DelayType::Scaled, token);
  co_await third;
  SetShown(scoreView_, true);
  auto fourth = engine::Delay(500, engine::DelayType::Scaled, token);
  co_await fourth;
  SetShown(uiView_, true);
}

std::vector<bool> KunaiGameResult::ShownLines() const {
  return {Shown(successView_), Shown(failureView_), Shown(scoreView_), Shown(uiView_)};
}

std::vector<std::string> KunaiGameResult::Texts() const {
  return {TextOf(successText_), TextOf(failureText_), TextOf(scoreText_)};
}

/* SCORE POP-UPS */

engine::Color KunaiGameScoreEffect::GetTextColor(int32_t score) const {
  // The first threshold at or below the score wins, so the list must be in descending order. With
  // thresholds 5 and 0, a score of 7 takes the first colour, 3 the second, and -3 falls through to
  // white.
  for (const ColorInfo& info : colorInfoList) {
    if (info.threshold <= score) return info.color;
  }
  return engine::Color(1, 1, 1, 1);
}

engine::Task<void> KunaiGameScoreEffect::ShowScore(int32_t score, engine::Vector3 position) {
  transform().SetLocalPosition(position);
  // The search includes inactive children, because the pop-up is still switched off at this point.
  if (auto* label = object().GetComponentInChildren<engine::Label>(true)) label->SetText(kunai::ScoreEffectText(score));
  auto* group = object().GetComponent<engine::CanvasGroup>();
  object().SetActive(true);
  // Fade in over 0.3 s while it rises by moveDistance over 0.5 s.
  const engine::Vector3 from = transform().localPosition();
  double elapsed = 0;
  while (elapsed < 0.5) {
    auto frame = engine::NextFrame(DestroyToken());
    co_await frame;
    elapsed += engine::Time::deltaTime();
    // Capped at 1, so a long frame cannot carry the pop-up past its end. The rise slows towards
    // the top: at 0.25 s t is 0.5 and eased 0.75, which is 45 of the default 60 units.
    const auto t = static_cast<float>(std::min(elapsed / 0.5, 1.0));
    const float eased = 1.f - (1.f - t) * (1.f - t);
    transform().SetLocalPosition(from + engine::Vector3(0, moveDistance * eased, 0));
    if (group) group->SetAlpha(static_cast<float>(std::min(elapsed / 0.3, 1.0)));
  }
  object().SetActive(false);
}

engine::Task<void> KunaiGameScoreEffectHandler::ShowScore(int32_t score) {
  engine::Ref<KunaiGameScoreEffect> effect;
  // Pooled pop-ups may have been destroyed meanwhile, so dead references are dropped until a live
  // one turns up or the pool is empty.
  while (!scoreEffectPool_.empty() && effect.Get() == nullptr) {
    effect = scoreEffectPool_.front();
    scoreEffectPool_.pop_front();
  }
  if (effect.Get() == nullptr) {
    if (template_.Get() == nullptr) co_return;
    effect = engine::Ref<KunaiGameScoreEffect>(engine::Instantiate(template_.Get(), &object()));
  }
  // A uniform point of the unit disc.
  float x = 0, y = 0;
  // Draws from the square and rejects points outside the circle, which keeps the spread even:
  // (0.9, 0.9) gives 1.62 and is drawn again, (0.6, 0.6) gives 0.72 and lands at 36, 36 with the
  // default range.
  do {
    x = engine::Random::Range(-1.f, 1.f);
    y = engine::Random::Range(-1.f, 1.f);
  } while (x * x + y * y > 1.f);
  ++running_;
  auto show = effect->ShowScore(score, {x * randomRange, y * randomRange, 0});
  co_await show;
  --running_;
  // Goes back only after its animation has ended, so overlapping scores never share a pop-up; the
  // pool grows to the largest number shown at once.
  scoreEffectPool_.push_back(effect);
}

/* RANKING */

void KunaiGameRankingBoard::SetParts(engine::SceneObject* view, engine::SceneObject* body, engine::Label* myRow,
                                     engine::Button* closeButton) {
  uiView_ = engine::Ref<engine::SceneObject>(view);
  body_ = engine::Ref<engine::SceneObject>(body);
  myRow_ = engine::Ref<engine::Label>(myRow);
  if (closeButton) closeButton->onClick.AddListener([this] { Close(); }).AddTo(this);
}

std::vector<std::string> KunaiGameRankingBoard::CellTexts(const RankingData& data) {
  return {kunai::RankText(data.rank), data.uname, std::to_string(data.score)};
}

void KunaiGameRankingBoard::Setup(const RankingGetInfo& info, const std::string& ownName) {
  // The own score is looked up in the list by rank and stays 0 when no row carries that rank.
  own_ = RankingData{info.rank, ownName, 0};
  for (const RankingData& row : info.rankings) {
    if (row.rank == info.rank) {
      own_.score = row.score;
      break;
    }
  }
  auto line = [](const RankingData& d) {
    const auto t = CellTexts(d);
    return t[0] + " " + t[1] + " " + t[2];
  };
  SetText(myRow_, line(own_));
  dataList_ = info.rankings;
  // The old rows are destroyed before new ones are built, otherwise a second Setup would stack
  // them. The data is already stored by then, so GetNumberOfCells counts the rows even when there
  // is no body to hold them.
  for (auto& cell : cells_) {
    if (auto* c = cell.Get()) engine::Destroy(&c->object());
  }
  cells_.clear();
  engine::SceneObject* body = body_.Get();
  if (body == nullptr) return;
  for (size_t i = 0; i < dataList_.size(); ++i) {
    auto* row = engine::SceneObject::Create<engine::RectTransform>("RankingCell", body);
    engine::RectTransform::Of(row)->SetSizeDelta({520, CellViewSize});
    // Rows step down by one cell height: the first sits at y 60, the second at 0, the third at
    // -60.
    engine::RectTransform::Of(row)->SetAnchoredPosition({0, 120 - CellViewSize * static_cast<float>(i + 1)});
    auto* label = row->AddComponent<engine::Label>();
    label->SetRichText(false);  // user names are shown as they are, never as markup
    label->SetText(line(dataList_[i]));
    cells_.emplace_back(label);
  }
}

void KunaiGameRankingBoard::Show() { SetShown(uiView_, true); }
void KunaiGameRankingBoard::Close() { SetShown(uiView_, false); }

}  // namespace hv
