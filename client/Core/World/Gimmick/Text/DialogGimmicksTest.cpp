/*
 * Takes the dialog gimmicks from a character's stay through to the button press, using dialogs
 * built from small templates in code. A Stayer component repeats the stay hook, the gimmick
 * gathers stay time until it loads its dialog, and the tests find that dialog through the loader.
 * Time is advanced after each action so that dialogs can open or close. Outcomes are read from the
 * switch manager, a recording URL opener and a fake web view manager.
 */
#include "Core/World/Gimmick/Text/OpenURLDialog.h"
#include "Core/World/Gimmick/Text/OpenURLDialogGimmick.h"
#include "Core/World/Gimmick/Text/OpenWordCheckDialogGimmick.h"
#include "Core/World/Gimmick/Text/WebPageLink.h"
#include "Core/World/Gimmick/Text/WordCheckDialog.h"

#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/Services/Widgets/CustomizableCommonDialog.h"

#include "View/UI/DialogTestSupport.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"

namespace hv::testing {
namespace {

// Calls the stay hook in every physics step while `staying`, as the trigger events would.
struct Stayer : engine::Behaviour {
  CharacterDetector* gimmick = nullptr;
  FakeCharacterActor* actor = nullptr;
  bool staying = false;
  void OnFixedStep() override {
    // Both pointers have to be set before `staying` becomes true; MakeGimmick sets them and leaves
    // the flag to the test.
    if (staying) gimmick->CharacterTriggerStay(*actor);
  }
};

// Fills in only the option list, which is the part these dialogs look their entries up in.
std::shared_ptr<AreaMasterData> Area(std::vector<OptionMasterData::Info> infos) {
  auto area = std::make_shared<AreaMasterData>();
  area->optionMasterData = std::make_shared<OptionMasterData>();
  area->optionMasterData->info_list = std::move(infos);
  return area;
}

OptionMasterData::Info Entry(std::string type, std::string id) {
  OptionMasterData::Info info;
  info.type = std::move(type);
  info.data.id = std::move(id);
  // The title is made from the id, so a test can tell which entry a dialog took: "site" gives
  // "Title site".
  info.data.title = "Title " + info.data.id;
  return info;
}

class DialogGimmicksTest : public DialogFixture {
 protected:
  void RegisterMoreTemplates() override {
    RegisterTemplate<OpenURLDialog>("OpenURLDialog", WireMessage<OpenURLDialog>);
    // Sets only the title, the input field and the two buttons; the other parts of the dialog stay
    // unset.
    RegisterTemplate<WordCheckDialog>("WordCheckDialog", [](WordCheckDialog& d, engine::SceneObject& body) {
      d.SetTitleLabel(MakeRect("Title", &body)->AddComponent<engine::Label>());
      d.SetInputField(MakeRect("Input", &body)->AddComponent<engine::InputField>());
      d.SetConfirmButton(MakeButton("Confirm", &body, {150, -120}));
      d.SetCloseButton(MakeButton("Close", &body, {250, 160}));
    });
    RegisterTemplate<CustomizableCommonDialog>("CustomizableCommonDialog",
                                               [](CustomizableCommonDialog& d, engine::SceneObject& body) {
                                                 WireMessage(d, body);
                                                 d.SetCancelButton(MakeButton("CancelButton", &body, {-150, -120}));
                                               });
  }
  template <class G>
  G* MakeGimmick() {
    auto* gimmick = Injected(engine::SceneObject::Create("Board")->AddComponent<G>());
    // Each call replaces stayer_, so the flag afterwards drives the newest gimmick only.
    stayer_ = engine::SceneObject::Create("Stayer")->AddComponent<Stayer>();
    stayer_->gimmick = gimmick;
    stayer_->actor = actor_;
    return gimmick;
  }
  template <class T>
  T* Loaded() {
    // Gives null while no dialog of this type is loaded, so the tests use it to check both opening
    // and closing.
    return loader().template GetLoadedDialog<T>();
  }
  // Brings a word check to the point where it takes input. The entry's id and the gimmick's id are
  // both "quiz", so the lookup succeeds, and the two feedback titles let a test tell which answer
  // was given.
  WordCheckDialog* OpenWordCheck(const std::string& correct, const std::string& tag = "gate") {
    auto info = Entry("word-check", "quiz");
    info.data.correct = correct;
    info.data.feedback.ok.title = "Right";
    info.data.feedback.ng.title = "Wrong";
    auto* gimmick = MakeGimmick<OpenWordCheckDialogGimmick>();
    gimmick->SetAreaMasterData(Area({info}));
    gimmick->SetID("quiz");
    gimmick->SetTag(tag);
    stayer_->staying = true;
    EXPECT_TRUE(engine::testing::RunUntil([&] { return Loaded<WordCheckDialog>() != nullptr; }, 60));
    // The stay ends as soon as the dialog is loaded, so the gimmick gathers no further time during
    // the test.
    stayer_->staying = false;
    engine::testing::AdvanceSeconds(1);
    return Loaded<WordCheckDialog>();
  }
  void Type(WordCheckDialog* dialog, const std::string& word) {
    dialog->InputField()->SetText(word);
    // Calls the confirm handler directly; the second that follows lets the feedback dialog load
    // and open.
    dialog->OnClickConfirmButton();
    engine::testing::AdvanceSeconds(1);
  }
  bool Switch(const std::string& tag) { return ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState(tag); }

  FakeCharacterActor* actor_ = FakeCharacterActor::Create("Player");
  Stayer* stayer_ = nullptr;
};

TEST_F(DialogGimmicksTest, StayOfHalfASecondOpensOncePerStayAndLeavingStartsOver) {
  auto* gimmick = MakeGimmick<OpenURLDialogGimmick>();
  gimmick->SetAreaMasterData(Area({Entry("open-url", "site")}));
  gimmick->SetID("site");
  stayer_->staying = true;
  // Stays under the half second needed. Had this time been kept, the next 0.4 s would bring the
  // sum to 0.8 s and open the dialog.
  engine::testing::AdvanceSeconds(0.4);
  stayer_->staying = false;
  gimmick->CharacterTriggerExit(*actor_);
  EXPECT_FLOAT_EQ(gimmick->StayTime(), 0.f);
  stayer_->staying = true;
  engine::testing::AdvanceSeconds(0.4);
  EXPECT_EQ(Loaded<OpenURLDialog>(), nullptr) << "the stay time started over";
  // The new stay now adds up to 0.4 + 0.2 = 0.6 s, which is past the half second.
  engine::testing::AdvanceSeconds(0.2);
  ASSERT_NE(Loaded<OpenURLDialog>(), nullptr);
  EXPECT_EQ(Loaded<OpenURLDialog>()->RawTitle(), "Title site");
  engine::testing::AdvanceSeconds(1);
  Loaded<OpenURLDialog>()->Close();
  // The character is still staying, and two seconds would be enough for several openings if the
  // gimmick did not remember that it had shown its dialog.
  engine::testing::AdvanceSeconds(2);
  EXPECT_EQ(Loaded<OpenURLDialog>(), nullptr) << "shown once per stay";
  // `staying` is still true, so the physics steps after this exit begin a new stay without further
  // setup.
  gimmick->CharacterTriggerExit(*actor_);
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_NE(Loaded<OpenURLDialog>(), nullptr) << "a new stay opens it again";
}

TEST_F(DialogGimmicksTest, AnOpenDialogBlocksAndGathersNoStayTime) {
  Open<NoticeDialog>();
  auto* gimmick = MakeGimmick<OpenURLDialogGimmick>();
  gimmick->SetAreaMasterData(Area({Entry("open-url", "site")}));
  gimmick->SetID("site");
  stayer_->staying = true;
  engine::testing::AdvanceSeconds(1);
  EXPECT_EQ(Loaded<OpenURLDialog>(), nullptr);
  // The time has to stay at zero, not just go unused; otherwise the dialog would open the moment
  // the notice closed.
  EXPECT_FLOAT_EQ(gimmick->StayTime(), 0.f);
}

TEST_F(DialogGimmicksTest, UrlDialogOpensOnlyWebPages) {
  auto opener = std::make_shared<engine::apptest::RecordingUrlOpener>();
  engine::Application::Instance().SetUrlOpener(opener);
  // Only the first two have a web scheme. The others try a script, a local file, a mail address,
  // an address without a scheme and no address at all, and none of them may reach the opener.
  for (const char* url : {"https://example.test/a", "http://example.test/b", "javascript:alert(1)",
                          "file:///etc/passwd", "mailto:x@example.test", "example.test/c", ""}) {
    auto info = Entry("open-url", "site");
    info.data.url = url;
    auto* dialog = Open<OpenURLDialog>();
    ASSERT_NE(dialog, nullptr);
    auto init = dialog->Init(Area({info}), "site");
    // The button acts on the entry that Init picks, so Init has to finish before the press.
    Await(init);
    dialog->okButton()->onClick.Invoke();
    engine::testing::AdvanceSeconds(1);
  }
  EXPECT_EQ(opener->opened, (std::vector<std::string>{"https://example.test/a", "http://example.test/b"}));
  // A web scheme with nothing after it is refused as well.
  EXPECT_FALSE(WebPageLink::IsOpenable("https://"));
}

TEST_F(DialogGimmicksTest, UrlDialogOpensDialogPagesInTheInAppBrowserAndCloseEntriesNowhere) {
  // Records the calls instead of showing pages. Both web view sizes write to `full`, so a single
  // check shows that neither was used.
  struct Pages final : IWebViewManager {
    engine::Task<void> Initialize() override { co_return; }
    void OpenFullScreenWebView(std::string url, engine::CancellationToken, int, int) override { full.push_back(url); }
    void OpenConstantSizeWebView(std::string url, engine::CancellationToken) override { full.push_back(url); }
    void OpenURL(std::string url, engine::CancellationToken) override { browser.push_back(url); }
    std::vector<std::string> full, browser;
  };
  auto* pages = new Pages();
  ServiceLocator::Add<IWebViewManager>(pages);
  auto opener = std::make_shared<engine::apptest::RecordingUrlOpener>();
  engine::Application::Instance().SetUrlOpener(opener);
  const std::tuple<const char*, const char*, const char*> entries[] = {
      {"open-url", "dialog", "https://example.test/in-app"},
      {"open-url", "dialog", "javascript:alert(1)"},
      {"open-url", "browser", "https://example.test/outside"},
      {"close", "dialog", "https://example.test/never"},
  };
  // The view type picks the way out: "dialog" goes to the web view manager and "browser" to the
  // application's opener. The script address is dropped although its type is open-url, and the
  // close entry opens nothing although its address is a proper one.
  for (const auto& [type, viewType, url] : entries) {
    auto info = Entry(type, "site");
    info.data.view_type = viewType;
    info.data.url = url;
    auto* dialog = Open<OpenURLDialog>();
    ASSERT_NE(dialog, nullptr);
    auto init = dialog->Init(Area({info}), "site");
    Await(init);
    dialog->okButton()->onClick.Invoke();
    engine::testing::AdvanceSeconds(1);
    EXPECT_EQ(Loaded<OpenURLDialog>(), nullptr) << "the button closes the dialog";
  }
  EXPECT_EQ(pages->browser, std::vector<std::string>{"https://example.test/in-app"});
  EXPECT_TRUE(pages->full.empty());
  EXPECT_EQ(opener->opened, std::vector<std::string>{"https://example.test/outside"});
}

TEST_F(DialogGimmicksTest, UrlDialogFallsBackToTheCloseEntry) {
  auto* dialog = Load<OpenURLDialog>();
  // The open-url entry belongs to "other", so for "site" only the close entry is left to pick.
  auto init = dialog->Init(Area({Entry("close", "site"), Entry("open-url", "other")}), "site");
  Await(init);
  ASSERT_TRUE(dialog->Entry().has_value());
  EXPECT_EQ(dialog->Entry()->type, "close");
}

TEST_F(DialogGimmicksTest, OnlyTheExactWordTurnsTheSwitchOn) {
  WordCheckDialog* dialog = OpenWordCheck("ABC");
  ASSERT_NE(dialog, nullptr);
  // Covers a change of case, a blank after and before the word, full-width letters and no text, so
  // any trimming or folding in the comparison would show.
  for (const char* wrong : {"abc", "ABC ", " ABC", "ＡＢＣ", ""}) {
    // Turned on before every try, so that reading it as off proves the wrong word did it and not
    // the starting state.
    ServiceLocator::Get<SwitchGimmickManager>()->SetSwitchState("gate", true);
    Type(dialog, wrong);
    EXPECT_FALSE(Switch("gate")) << "\"" << wrong << "\" turns the switch off";
    auto* ng = Loaded<CustomizableCommonDialog>();
    ASSERT_NE(ng, nullptr);
    EXPECT_EQ(ng->RawTitle(), "Wrong");
    // The feedback is closed before the next word, so that each round looks at a fresh feedback
    // dialog.
    ng->okButton()->onClick.Invoke();
    engine::testing::AdvanceSeconds(1);
    EXPECT_EQ(Loaded<WordCheckDialog>(), dialog) << "the word check stays open for another try";
  }
  Type(dialog, "ABC");
  EXPECT_TRUE(Switch("gate"));
  auto* ok = Loaded<CustomizableCommonDialog>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->RawTitle(), "Right");
  ok->okButton()->onClick.Invoke();
  // Two dialogs close one after the other, the feedback first and then the word check, so this
  // waits longer than the other steps.
  engine::testing::AdvanceSeconds(2);
  EXPECT_EQ(Loaded<WordCheckDialog>(), nullptr) << "closing the success closes the word check";
}

TEST_F(DialogGimmicksTest, EmptyAnswerAndEmptyTag) {
  WordCheckDialog* dialog = OpenWordCheck("", "");
  ASSERT_NE(dialog, nullptr);
  // The wrong word goes first because it leaves the word check open, so the same dialog can take
  // the second try.
  Type(dialog, "x");
  EXPECT_EQ(Loaded<CustomizableCommonDialog>()->RawTitle(), "Wrong");
  Loaded<CustomizableCommonDialog>()->okButton()->onClick.Invoke();
  engine::testing::AdvanceSeconds(1);
  Type(dialog, "");
  EXPECT_EQ(Loaded<CustomizableCommonDialog>()->RawTitle(), "Right") << "an empty answer takes only an empty word";
  EXPECT_FALSE(Switch("")) << "the empty-named switch stays off";
}

TEST_F(DialogGimmicksTest, MissingEntryDiscardsTheDialogUnshown) {
  auto* gimmick = MakeGimmick<OpenWordCheckDialogGimmick>();
  // The id matches but the type is open-url, so the search for a word-check entry finds nothing.
  gimmick->SetAreaMasterData(Area({Entry("open-url", "quiz")}));
  gimmick->SetID("quiz");
  stayer_->staying = true;
  engine::testing::AdvanceSeconds(1.5);
  EXPECT_EQ(Loaded<WordCheckDialog>(), nullptr);
  // Because of this mark the gimmick does not search again in every step while the character
  // stands there.
  EXPECT_TRUE(gimmick->IsShown()) << "marked shown until the character leaves";
}

}  // namespace
}  // namespace hv::testing
