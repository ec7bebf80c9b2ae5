#pragma once
// The kunai game's panels, driven by the stage view and the presenter: the title (start
// button, seconds to the next cycle start), the in-game panel (score, wave timer with its
// gauge, cancel button), the result board that lines up hits, misses and points, the
// floating score pop-ups and the ranking board. Each shows and hides its own object;
// the parts are wired by the game's template (SetParts).
//
//   title->UpdateRestTime(12);
//   inGame->SetupTimer(10.f); inGame->UpdateTime(9.2f);   // "10", gauge 0.92
//   result->Close(); result->Setup(3, 1, 0); result->Show();
//
// Main thread only.

#include "Core/World/Area/AreaImporter.h"
#include "Core/Records/Action/RankingData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Math/Color.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class ParentConstraint;

class KunaiGameTitle : public engine::Behaviour {
 public:
  void SetParts(engine::SceneObject* view, engine::Button* startButton, engine::Button* rankingButton,
                engine::Label* restTimeText);
  void Show();
  void Close();
  void UpdateRestTime(int32_t restTime);
  bool IsShown() const;
  engine::Observable<engine::Unit> OnClickStartButtonAsObservable() const { return onClickStart_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickRankingButtonAsObservable() const { return onClickRanking_.AsObservable(); }
  const std::string& RestTimeText() const;

 private:
  engine::Ref<engine::SceneObject> uiView_;
  engine::Ref<engine::Label> restTimeText_;
  engine::Subject<engine::Unit> onClickStart_;
  engine::Subject<engine::Unit> onClickRanking_;
};

class KunaiGameInGameUI : public engine::Behaviour {
 public:
  struct GaugeColorData {
    float upperRestTimeRate = 1.f;
    engine::Color color{1, 1, 1, 1};
  };

  void SetParts(engine::SceneObject* view, engine::Label* scoreText, engine::SceneObject* timeView,
                engine::Label* timeText, engine::Image* timeGauge, engine::Button* cancelButton,
                engine::Button* timeScaleButton);
  void SetGaugeColors(std::vector<GaugeColorData> colors) { gaugeColorDataList_ = std::move(colors); }
  void Show();
  void Close();
  void UpdateScore(int32_t score);
  void SetupTimer(float totalTime);
  void UpdateTime(float restTime);
  void SetTimerVisible(bool isVisible);
  engine::Color GetGaugeColor(float rate) const;
  bool IsShown() const;
  engine::Observable<engine::Unit> OnClickCancelButton() const { return onClickCancel_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickTimeScaleButton() const { return onClickTimeScale_.AsObservable(); }
  const std::string& ScoreText() const;
  const std::string& TimeText() const;
  float GaugeFill() const;
  bool IsTimerVisible() const;
  // A development build: the time-scale button shows, and H+B toggles it.
  void SetDevelopBuild(bool develop);

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool developBuild_ = false;
  engine::Ref<engine::SceneObject> uiView_;
  engine::Ref<engine::Label> scoreText_;
  engine::Ref<engine::SceneObject> timeView_;
  engine::Ref<engine::Label> timeText_;
  engine::Ref<engine::Image> timeGauge_;
  engine::Ref<engine::Button> timeScaleButton_;
  std::vector<GaugeColorData> gaugeColorDataList_;
  float totalTime_ = 0;
  engine::Subject<engine::Unit> onClickCancel_;
  engine::Subject<engine::Unit> onClickTimeScale_;
};

// The result: a board of the three lines, shown from Show until Close, and the
// buttons, which stay on the screen's canvas (a world canvas takes no taps). In a
// world with the sign the board hangs on its face while the camera sees the whole
// face; elsewhere, and whenever the sign is out of view (an upright screen sees less
// of the range), it is a screen panel.
class KunaiGameResult : public engine::Behaviour {
 public:
  static constexpr std::string_view ScoreBoardName = "sign.001";
  // The board's scale in the world (metres per canvas pixel) when the sign has no
  // drawn face to fit it to.
  static constexpr float WorldBoardScale = 0.005f;
  // The share of the view at each side that does not count as seeing the sign: the
  // HUD's columns cover about as much.
  static constexpr float ViewMargin = 0.1f;

  void SetParts(engine::SceneObject* board, engine::SceneObject* buttons, engine::Button* retryButton, engine::Button* rankingButton,
                engine::Label* successText, engine::Label* failureText, engine::Label* scoreText,
                engine::SceneObject* successView, engine::SceneObject* failureView, engine::SceneObject* scoreView);
  // The world canvas that carries the board on the sign (with a ParentConstraint), and
  // where the buttons stand on the screen while the board is on the sign.
  void SetWorldBoard(engine::SceneObject* worldCanvas, engine::Vector2 buttonsOnSign);
  // Upright, the lowest the screen panel's foot comes, in canvas units over the safe
  // area's foot: the title's buttons, which show with the result, stand below it.
  void SetUprightFoot(float foot) { uprightFoot_ = foot; }
  // The screen panel's ground is this opaque: the world's name plates behind it, which
  // the sign's face hides, would show through its lines.
  static constexpr float ScreenPanelAlpha = 0.85f;
  // Hangs the board on the world's sign once the area is in, when there is one.
  engine::Task<void> SetupScoreBoard(engine::Ref<AreaImporter> areaImporter);
  // Now, the area being in: true when the board went onto the sign.
  bool PlaceScoreBoard();
  // Whether the board hangs on the sign now (rather than being a screen panel).
  bool IsOnSign() const { return onSign_; }
  engine::SceneObject* Board() const { return board_.Get(); }
  void Setup(int32_t success, int32_t failure, int32_t score);
  void Show();
  void Close();
  engine::Observable<engine::Unit> OnClickRetryButtonAsObservable() const { return onClickRetry_.AsObservable(); }
  engine::Observable<engine::Unit> OnClickRankingButtonAsObservable() const { return onClickRanking_.AsObservable(); }
  // The lines shown so far: success, failure, score, buttons.
  std::vector<bool> ShownLines() const;
  std::vector<std::string> Texts() const;

 protected:
  void OnLateUpdate() override;

 private:
  engine::Task<void> ShowSequence(engine::CancellationToken token);
  bool SignInView() const;
  // Moves the board onto the sign or back onto the screen, and the buttons with it.
  void Hang(bool onSign);
  // The screen panel and its buttons: in the middle, raised upright clear of the foot.
  void PlaceOnScreen();
  void SetGroundAlpha(float alpha);

  engine::Ref<engine::SceneObject> board_;
  engine::Ref<engine::SceneObject> uiView_;
  engine::Ref<engine::SceneObject> worldCanvas_;
  // Where the board stands as a screen panel: its parent and its place among the
  // parent's children (under the buttons).
  engine::Ref<engine::SceneObject> screenParent_;
  int screenIndex_ = 0;
  engine::Vector2 buttonsOnSign_;
  bool placed_ = false;
  bool onSign_ = false;
  float uprightFoot_ = 0;
  float boardAlpha_ = 1;  // as built, on the sign
  engine::Ref<engine::Label> successText_;
  engine::Ref<engine::Label> failureText_;
  engine::Ref<engine::Label> scoreText_;
  engine::Ref<engine::SceneObject> successView_;
  engine::Ref<engine::SceneObject> failureView_;
  engine::Ref<engine::SceneObject> scoreView_;
  std::unique_ptr<engine::CancellationTokenSource> showCTS_;
  engine::Subject<engine::Unit> onClickRetry_;
  engine::Subject<engine::Unit> onClickRanking_;
};

class KunaiGameScoreEffect : public engine::Behaviour {
 public:
  struct ColorInfo {
    engine::Color color{1, 1, 1, 1};
    int32_t threshold = 0;
  };
  KunaiGameScoreEffect() = default;
  KunaiGameScoreEffect(const KunaiGameScoreEffect& other) = default;
  HV_CLONEABLE(KunaiGameScoreEffect)

  engine::Task<void> ShowScore(int32_t score, engine::Vector3 position);
  engine::Color GetTextColor(int32_t score) const;

  float moveDistance = 60.f;
  std::vector<ColorInfo> colorInfoList;
};

class KunaiGameScoreEffectHandler : public engine::Behaviour {
 public:
  void SetTemplate(KunaiGameScoreEffect* effect) { template_ = engine::Ref<KunaiGameScoreEffect>(effect); }
  engine::Task<void> ShowScore(int32_t score);
  float randomRange = 60.f;
  int32_t Running() const { return running_; }

 private:
  engine::Ref<KunaiGameScoreEffect> template_;
  std::deque<engine::Ref<KunaiGameScoreEffect>> scoreEffectPool_;
  int32_t running_ = 0;
};

// The rows of a ranking: the player's own first, then the list. Names are plain text.
class KunaiGameRankingBoard : public engine::Behaviour {
 public:
  static constexpr float AnimationDuration = 0.3f;
  static constexpr float CellViewSize = 60.f;

  void SetParts(engine::SceneObject* view, engine::SceneObject* body, engine::Label* myRow, engine::Button* closeButton);
  void Setup(const RankingGetInfo& info, const std::string& ownName);
  void Show();
  void Close();
  int32_t GetNumberOfCells() const { return static_cast<int32_t>(dataList_.size()); }
  float GetCellViewSize() const { return CellViewSize; }
  // The texts of a row: rank, name, score.
  static std::vector<std::string> CellTexts(const RankingData& data);
  const RankingData& OwnRow() const { return own_; }

 private:
  engine::Ref<engine::SceneObject> uiView_;
  engine::Ref<engine::SceneObject> body_;
  engine::Ref<engine::Label> myRow_;
  std::vector<engine::Ref<engine::Label>> cells_;
  std::vector<RankingData> dataList_;
  RankingData own_;
};

}  // namespace hv
