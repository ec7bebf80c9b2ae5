/*
 * Runs the sound, music, vibration and settings services inside a frame loop, with a fake device
 * vibrator in place of the hardware. The fixture registers audio masters as in-memory assets; a
 * loader reads them, and AudioService turns the mixer and clips into audio sources whose state the
 * tests inspect. App effects and tracks need a fixed order: register the masters, initialise,
 * preload, then play, and several tests check that an early call plays nothing. Tasks finish only
 * while frames run, so tests either await them or step the loop themselves. Settings go through
 * preferences stored in the fixture's temporary directory.
 */
#include "AV/AudioService.h"

#include "AV/AVServiceBindings.h"
#include "AV/AudioSettingsService.h"
#include "AV/DefaultAudioLoader.h"
#include "AV/RemoteAudioLoader.h"
#include "AV/RemoteAudioRepository.h"
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationService.h"
#include "AV/VibrationServiceFake.h"
#include "AV/VibrationSettingsService.h"
#include "Base/Settings/SettingsService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/App/AppTestSupport.h"
#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <fstream>

namespace hv {
namespace {

// The sample count is seconds times rate, so Clip(0.5) holds 50 silent samples at the default
// rate. The low rate keeps clips small, as the tests need their length and not their sound.
std::shared_ptr<engine::AudioClip> Clip(double seconds, int rate = 100) {
  return std::make_shared<engine::AudioClip>("clip", 1, rate, std::vector<float>(static_cast<size_t>(seconds * rate)));
}

// A mono 16-bit WAV file of `frames` silent frames.
std::string WavBytes(int frames, int rate = 8000) {
  // Appends the low n bytes of v, least significant first, because RIFF fields are little-endian:
  // put(s, 16, 4) appends 10 00 00 00 in hex.
  auto put = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  std::string s = "RIFF";
  // The RIFF size leaves out the first 8 bytes of the file, so a 44-byte header counts as 36, plus
  // 2 bytes a frame: 80 frames give 196.
  put(s, static_cast<uint32_t>(36 + frames * 2), 4);
  s += "WAVEfmt ";
  put(s, 16, 4);
  // Format 1 is uncompressed PCM; the next field is the channel count.
  put(s, 1, 2);
  put(s, 1, 2);
  put(s, static_cast<uint32_t>(rate), 4);
  // Bytes per second, then bytes per frame, then bits per sample. These must agree with each
  // other: 8000 frames of one 16-bit channel make 16000 bytes a second.
  put(s, static_cast<uint32_t>(rate * 2), 4);
  put(s, 2, 2);
  put(s, 16, 2);
  s += "data";
  put(s, static_cast<uint32_t>(frames * 2), 4);
  s.append(static_cast<size_t>(frames * 2), '\0');
  return s;
}

// Gives a test its own data directory, frame loop, service scope and vibrator. Members are
// constructed before SetUp runs and destroyed after TearDown.
class AVTest : public ::testing::Test {
 protected:
  // The paths and the vibrator are process-wide, so they are set here, before a test body asks for
  // its first service or preference.
  void SetUp() override {
    engine::Application::Instance().SetPersistentDataPath(dir.path());
    engine::Preferences::SetDefaultPath(dir.path() / "preferences.sqlite3");
    engine::DeviceVibrator::Install(vibrator);
  }
  // Runs while the temporary directory still exists, and takes back the process-wide vibrator and
  // preferences path so that neither outlives the test.
  void TearDown() override {
    engine::DeviceVibrator::Install(nullptr);
    engine::Preferences::SetDefaultPath({});
  }

  // An audio master with `seCount` effect clips (0.5 s each, volume 0.5) and a mixer
  // with the two groups, as built-in assets at `address`.
  void RegisterMaster(const std::string& address, int seCount, const std::string& tag, int bgmCount = 0) {
    auto& assets = engine::AssetRegistry::Instance();
    // The mixer is named after the tag, which lets a test tell the app's mixer from the common one
    // by name.
    auto mixer = std::make_shared<engine::AudioMixer>(tag);
    mixer->AddGroup("Master/BGM");
    mixer->AddGroup("Master/SE");
    mixer->ExposeParameter("BGMVolume", "Master/BGM");
    mixer->ExposeParameter("SEVolume", "Master/SE");
    assets.RegisterAsset<engine::AudioMixer>(tag + "/mixer", mixer);
    // The master refers to its mixer and clips by asset key. An entry's position in its list is
    // the id used to play it, so id 1 of the "app" effects is "app/se1".
    nlohmann::json doc = {{"mixer", tag + "/mixer"}, {"bgm", nlohmann::json::array()}, {"se", nlohmann::json::array()}};
    for (int i = 0; i < seCount; ++i) {
      const std::string key = tag + "/se" + std::to_string(i);
      assets.RegisterAsset<engine::AudioClip>(key, Clip(0.5));
      doc["se"].push_back({{"assetRef", key}, {"volume", 0.5}});
    }
    for (int i = 0; i < bgmCount; ++i) {
      const std::string key = tag + "/bgm" + std::to_string(i);
      assets.RegisterAsset<engine::AudioClip>(key, Clip(2.0));
      doc["bgm"].push_back({{"assetRef", key}, {"volume", 1.0}});
    }
    // Registers a copy of the document, so this has to come after both loops; entries added later
    // would not be in it.
    assets.RegisterAsset<nlohmann::json>(address, std::make_shared<nlohmann::json>(doc));
  }
  // By default the app has effects 0 to 2 and the common master 0 to 3, so id 3 exists only in the
  // common one.
  void RegisterBothMasters(int appEffects = 3) {
    RegisterMaster(DefaultAudioLoader::DefaultMasterAddress, appEffects, "app");
    RegisterMaster(AudioService::PackageCommonMasterAddress, 4, "common");
  }
  template <class T>
  T Await(engine::Task<T> task) {
    // A non-fatal check, since a fatal one cannot be used in a function that returns a value.
    // Result() then hands on the value or rethrows the task's exception, which the EXPECT_THROW
    // tests rely on.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    return task.Result();
  }
  void Await(engine::Task<void> task) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
    task.Result();
  }
  // Brings the service to the state in which app effects can play. Settings that should shape the
  // initial sources must be stored before this call.
  AudioService& InitializedAudio() {
    RegisterBothMasters();
    auto* audio = ServiceLocator::Get<AudioService>();
    Await(audio->InitializeAsync(std::make_shared<DefaultAudioLoader>()));
    Await(audio->PreloadAllAudiosAsync());
    return *audio;
  }

  // Declaration order matters: members are destroyed in reverse, so the service scope goes before
  // the loop and the directory.
  engine::apptest::TempDir dir;
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services_{BindAVServices};
  std::shared_ptr<engine::FakeDeviceVibrator> vibrator = std::make_shared<engine::FakeDeviceVibrator>();
};

/* INTERFACES */

TEST_F(AVTest, InterfacesReachTheRealServicesUnlessAFakeIsRegistered) {
  // The cast yields the interface pointer of the concrete service, so equality shows that both
  // lookups reach one instance and not two.
  EXPECT_EQ(ServiceLocator::Get<ISoundEffectService>(),
            static_cast<ISoundEffectService*>(ServiceLocator::Get<AudioService>()));
  EXPECT_EQ(ServiceLocator::Get<IVibrationService>(),
            static_cast<IVibrationService*>(ServiceLocator::Get<VibrationService>()));
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection);
  EXPECT_EQ(vibrator->typed, std::vector<int>{8});

  // Added after the real service has already been resolved and used, so this also shows that a
  // late registration takes over. The device's count staying at 1 proves the second call did not
  // reach it.
  auto* fake = new VibrationServiceFake();
  ServiceLocator::Add<IVibrationService>(fake);
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::ImpactLight);
  EXPECT_EQ(fake->Calls(), std::vector<VibrationType>{VibrationType::ImpactLight});
  EXPECT_EQ(vibrator->typed.size(), 1u);
}

/* VIBRATION */

TEST_F(AVTest, VibrationFollowsTheStoredSwitch) {
  auto* settings = ServiceLocator::Get<VibrationSettingsService>();
  auto& prefs = engine::Preferences::Default();
  EXPECT_TRUE(settings->IsVibrationEnabled()) << "nothing stored is on";
  // Only exactly 1 means on. A plain non-zero test would wrongly accept 2 and -1.
  const std::pair<int, bool> stored[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
  for (auto [value, on] : stored) {
    prefs.SetInt(VibrationSettingsService::Key::Vibration, value);
    EXPECT_EQ(settings->IsVibrationEnabled(), on) << value;
  }
  settings->SetVibrationEnabled(false);
  // Built while the switch is off and still used after it is turned on below, which shows that the
  // switch is read at each call and not kept from construction.
  VibrationService service{settings};
  service.Vibrate(VibrationType::Normal);
  EXPECT_TRUE(vibrator->typed.empty());
  EXPECT_EQ(vibrator->plain, 0);
  settings->SetVibrationEnabled(true);
  EXPECT_EQ(prefs.GetInt(VibrationSettingsService::Key::Vibration), 1);
  // Each type reaches the device as its own number, with none remapped or dropped.
  for (int t = 0; t <= 8; ++t) service.Vibrate(static_cast<VibrationType>(t));
  EXPECT_EQ(vibrator->typed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(AVTest, AFailingOrMissingPluginFallsBackToOnePlainVibration) {
  // Makes typed vibrations fail while plain ones still work, so the service has something to fall
  // back to.
  vibrator->failTyped = true;
  VibrationService failing{ServiceLocator::Get<VibrationSettingsService>()};
  failing.Vibrate(VibrationType::ImpactHeavy);
  EXPECT_EQ(vibrator->plain, 1);

  // Here opening the plug-in itself throws. The constructor must absorb that and report it through
  // HasPlugin().
  engine::DeviceVibrator::InstallOpener([]() -> std::shared_ptr<engine::DeviceVibrator> {
    throw engine::InvalidOperationException("no plug-in class");
  });
  VibrationServiceImplAndroid missing;
  EXPECT_FALSE(missing.HasPlugin());
  missing.Vibrate(VibrationType::Selection);
  // The count goes on from 1, so the second fallback also added exactly one plain vibration.
  EXPECT_EQ(vibrator->plain, 2);
  EXPECT_TRUE(vibrator->typed.empty());
}

/* SETTINGS */

TEST_F(AVTest, AudioSettingsReadDefaultsAndMirrorWritesIntoTheSettingsStore) {
  auto* settings = ServiceLocator::Get<AudioSettingsService>();
  EXPECT_EQ(settings->GetBGMVolume(), 1.f);
  EXPECT_EQ(settings->GetSEVolume(), 1.f);
  EXPECT_FALSE(settings->GetBGMMute());
  EXPECT_FALSE(settings->GetSEMute());
  // A default counts only while nothing is stored: it moves the volume from 1 to 0.5 here, but 0.2
  // has no effect once 1.5 has been written.
  settings->SetDefaultBGMVolume(0.5f);
  EXPECT_EQ(settings->GetBGMVolume(), 0.5f);
  settings->SetBGMVolume(1.5f);
  settings->SetDefaultBGMVolume(0.2f);
  EXPECT_EQ(settings->GetBGMVolume(), 1.5f) << "stored unclamped; the default no longer matters";
  // Written past the setter, straight into the preferences. Unlike the vibration switch, a mute of
  // 2 reads as on.
  engine::Preferences::Default().SetInt(AudioSettingsService::SeMuteKey, 2);
  EXPECT_TRUE(settings->GetSEMute());

  settings->SetSEMute(true);
  settings->SetSeVolume(0.25f);
  auto* store = ServiceLocator::Get<SettingsService>();
  // The fallback values passed here differ from the expected ones, so a key that was never
  // mirrored cannot pass by accident.
  EXPECT_TRUE(store->GetBool(SettingsKey::SeMute, false));
  EXPECT_EQ(store->GetFloat(SettingsKey::SeVolume, -1.f), 0.25f);
  EXPECT_EQ(store->GetFloat(SettingsKey::BgmVolume, -1.f), 1.5f);
}

/* REMOTE AUDIO */

TEST_F(AVTest, RemoteAudioTypeComesFromTheLastSegmentsExactExtension) {
  // The extension is matched by case and must end the address: ".WAV" and a trailing query are
  // both unknown, and a ".mp3" in a directory name does not count.
  const std::pair<const char*, engine::AudioType> cases[] = {
      {"https://c/x/a.mp3", engine::AudioType::Mpeg},     {"https://c/x/a.wav", engine::AudioType::Wav},
      {"https://c/x/a.WAV", engine::AudioType::Unknown},  {"https://c/x/a.mp3?v=1", engine::AudioType::Unknown},
      {"https://c/x.mp3/a", engine::AudioType::Unknown},  {"https://c/x/a.ogg", engine::AudioType::Unknown},
  };
  for (auto [url, type] : cases) EXPECT_EQ(RemoteAudioLoader::GetAudioType(url), type) << url;
}

TEST_F(AVTest, ConcurrentDownloadsOfOneAddressShareOneRecordOrOneFailure) {
  std::ofstream(dir.path() / "bgm.wav", std::ios::binary) << WavBytes(80);
  RemoteAudioLoader loader;
  // A blank address ends in null and is never listed as loading.
  EXPECT_EQ(Await(loader.LoadAsync("   ")), nullptr);
  EXPECT_FALSE(loader.IsLoading("   "));

  const std::string url = "file://" + (dir.path() / "bgm.wav").string();
  // All three calls are made before the loop runs again, so the later two find the first still in
  // flight. The address is marked as loading before the call returns.
  auto a = loader.LoadAsync(url);
  EXPECT_TRUE(loader.IsLoading(url));
  auto b = loader.LoadAsync(url);
  auto c = loader.LoadAsync(url);
  auto first = Await(std::move(a));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->AudioClip()->samples(), 80);
  // Pointer equality: the waiters get the very record of the first call, not an equal one.
  EXPECT_EQ(Await(std::move(b)), first);
  EXPECT_EQ(Await(std::move(c)), first);
  EXPECT_FALSE(loader.IsLoading(url));

  const std::string missing = "file://" + (dir.path() / "none.wav").string();
  // A failed download ends in null for every caller and does not throw.
  auto m1 = loader.LoadAsync(missing);
  auto m2 = loader.LoadAsync(missing);
  EXPECT_EQ(Await(std::move(m1)), nullptr);
  EXPECT_EQ(Await(std::move(m2)), nullptr);

  // A body that is no sound: the download succeeds and its decode on a worker fails.
  std::ofstream(dir.path() / "noise.wav", std::ios::binary) << "RIFF, but no sound in it";
  const std::string noise = "file://" + (dir.path() / "noise.wav").string();
  auto n1 = loader.LoadAsync(noise);
  auto n2 = loader.LoadAsync(noise);
  EXPECT_EQ(Await(std::move(n1)), nullptr);
  EXPECT_EQ(Await(std::move(n2)), nullptr);
  EXPECT_FALSE(loader.IsLoading(noise));

  engine::CancellationTokenSource cancelled;
  cancelled.Cancel();
  // Cancellation is the one outcome here that throws, even for an address that loaded before; a
  // caller can thus tell it from a failure.
  auto refused = loader.LoadAsync(url, cancelled.Token());
  EXPECT_THROW(Await(std::move(refused)), engine::OperationCanceledException);
}

TEST_F(AVTest, RepositoryKeepsTheFirstRecordAndReleaseDestroysTheClip) {
  RemoteAudioRepository repository;
  auto first = std::make_shared<RemoteAudioData>("u", Clip(1));
  repository.AddAudioData(first);
  // Same address, different clip: the second record is dropped, so holders of the first keep a
  // valid one.
  repository.AddAudioData(std::make_shared<RemoteAudioData>("u", Clip(1)));
  EXPECT_EQ(repository.GetAudioData("u"), first);
  repository.ReleaseAudioAsset("absent");
  repository.ReleaseAudioAsset("u");
  EXPECT_FALSE(repository.ContainsAudioData("u"));
  // The test still holds the record, yet its clip is destroyed. Shared ownership does not keep a
  // released clip usable.
  EXPECT_FALSE(first->AudioClip()->IsAlive());
}

/* LOADER */

TEST_F(AVTest, DefaultLoaderHandsOutPreloadedEffectsByIdOnly) {
  // Two effects make 0 and 1 the valid ids, so -1 and 2 below are the nearest ids outside the
  // list.
  RegisterBothMasters(2);
  DefaultAudioLoader loader;
  // Preloading before the mixer load is an error and not an empty success.
  EXPECT_THROW(Await(loader.PreloadAllAudiosAsync({})), engine::InvalidOperationException);
  auto mixer = Await(loader.LoadMixerAsync({}));
  ASSERT_NE(mixer, nullptr);
  EXPECT_EQ(mixer->name(), "app");
  EXPECT_EQ(loader.GetSE(0), nullptr) << "not loaded before the preload";
  // The volume is known from the master as soon as the mixer load ends, while the clip still has
  // to be loaded.
  EXPECT_EQ(loader.GetSEVolumeScale(1), 0.5f);

  // Two loads of one id: the second waits for the first and finds its clip.
  auto one = loader.LoadSEAsync(1);
  auto two = loader.LoadSEAsync(1);
  auto clip = Await(std::move(one));
  EXPECT_EQ(Await(std::move(two)), clip);
  EXPECT_EQ(engine::AssetRegistry::Instance().ReferenceCount("app/se1"), 1) << "loaded once";

  Await(loader.PreloadAllAudiosAsync({}));
  EXPECT_NE(loader.GetSE(0), nullptr);
  for (int id : {-1, 2}) {
    EXPECT_EQ(loader.GetSE(id), nullptr) << id;
    EXPECT_EQ(loader.GetSEVolumeScale(id), 0.f) << id;
    EXPECT_EQ(Await(loader.LoadSEAsync(id)), nullptr) << id;
  }
}

/* AUDIO SERVICE: initialisation */

// A loader whose mixer load ends when the test says so.
struct GatedLoader : IAudioLoader {
  // Every mixer load returns this one task, so a test can hold initialisation open and then end it
  // as it likes.
  engine::TaskCompletionSource<std::shared_ptr<engine::AudioMixer>> gate;
  // Stays at 1 if a waiting or late call starts no load of its own.
  int loads = 0;
  engine::Task<std::shared_ptr<engine::AudioMixer>> LoadMixerAsync(engine::CancellationToken) override {
    ++loads;
    return gate.GetTask();
  }
  engine::Task<void> PreloadAllAudiosAsync(engine::CancellationToken) override { return engine::CompletedTask(); }
  std::shared_ptr<engine::AudioClip> GetSE(int32_t) override { return nullptr; }
  float GetSEVolumeScale(int32_t) override { return 0.f; }
  std::shared_ptr<engine::AudioClip> GetBGM(int32_t) override { return nullptr; }
};

TEST_F(AVTest, AFailedInitialisationReachesItsWaitersAndAllowsARetry) {
  RegisterBothMasters();
  auto* audio = ServiceLocator::Get<AudioService>();
  auto failing = std::make_shared<GatedLoader>();
  auto first = audio->InitializeAsync(failing);
  auto second = audio->InitializeAsync(failing);
  // Gives the second call frames in which it could wrongly finish before the gate opens.
  engine::testing::RunFrames(3);
  EXPECT_FALSE(first.IsCompleted());
  EXPECT_FALSE(second.IsCompleted()) << "the second call waits for the first";
  failing->gate.TrySetException(std::make_exception_ptr(engine::NotFoundException("no mixer")));
  EXPECT_THROW(Await(std::move(first)), engine::NotFoundException);
  EXPECT_THROW(Await(std::move(second)), engine::NotFoundException) << "the waiter gets the error too";
  EXPECT_FALSE(audio->IsInitialized());
  EXPECT_EQ(failing->loads, 1);

  Await(audio->InitializeAsync(std::make_shared<DefaultAudioLoader>()));
  EXPECT_TRUE(audio->IsInitialized()) << "a later call tries again";
  ASSERT_NE(audio->Mixer(), nullptr);
  // Passing the failed loader again is harmless: an initialised service ignores the argument, and
  // the load count stays at 1.
  auto later = audio->InitializeAsync(failing);
  EXPECT_TRUE(later.IsCompleted()) << "once initialised, a call returns at once";
  EXPECT_EQ(failing->loads, 1);
}

TEST_F(AVTest, InitialisationBuildsTheGlobalObjectAtTheStoredVolumes) {
  auto* settings = ServiceLocator::Get<AudioSettingsService>();
  // Stored before initialisation, as the test is about the values the new objects start with.
  settings->SetBGMVolume(0.5f);
  settings->SetSEMute(true);
  AudioService& audio = InitializedAudio();
  engine::SceneObject* global = audio.GlobalObject();
  ASSERT_NE(global, nullptr);
  EXPECT_EQ(global->name(), "Halvern.AV.AudioService");
  EXPECT_NE(audio.GlobalListener(), nullptr);
  float db = 0.f;
  ASSERT_TRUE(audio.Mixer()->GetFloat("BGMVolume", db));
  // Mixer volumes are in decibels: 20 · log10(0.5) is about -6.02. Both mixers must receive the
  // stored volume.
  EXPECT_NEAR(db, -6.02f, 0.01f);
  ASSERT_TRUE(audio.PackageCommonAudioMixer()->GetFloat("BGMVolume", db));
  EXPECT_NEAR(db, -6.02f, 0.01f);
  for (auto* src : audio.BGMSources()) {
    EXPECT_TRUE(src->loop());
    EXPECT_EQ(src->priority(), 0);
    EXPECT_EQ(src->outputAudioMixerGroup()->path(), "Master/BGM");
    // Both mixers have a group at "Master/BGM", so the path alone cannot tell them apart; the
    // mixer pointer can.
    EXPECT_EQ(src->outputAudioMixerGroup()->audioMixer(), audio.Mixer().get()) << "the app mixer first";
  }
  EXPECT_TRUE(audio.SESource()->mute());
  // One looping source exists from the start, under the key -1, and takes the stored mute like the
  // shared one.
  ASSERT_EQ(audio.LoopSESources().size(), 1u);
  EXPECT_EQ(audio.LoopSESources()[0].first, -1);
  EXPECT_TRUE(audio.LoopSESources()[0].second->mute());
}

TEST_F(AVTest, WithoutAnAppLoaderOnlyPackageCommonEffectsPlay) {
  RegisterBothMasters();
  auto* audio = ServiceLocator::Get<AudioService>();
  audio->PlayPackageCommonSE(3);
  EXPECT_EQ(audio->SESource(), nullptr) << "nothing before initialisation";
  Await(audio->InitializeAsync());
  Await(audio->PreloadAllAudiosAsync());
  EXPECT_EQ(audio->Mixer(), nullptr);
  // With no app mixer, the shared effect source is routed through the common one.
  EXPECT_EQ(audio->SESource()->outputAudioMixerGroup()->audioMixer(), audio->PackageCommonAudioMixer().get());
  // App ids have no loader to resolve them, so neither call may start a sound or add a pooled
  // source.
  audio->PlaySE(0);
  audio->PlayLocalSE(0, &audio->GlobalObject()->transform());
  EXPECT_EQ(audio->SESource()->ActiveOneShotCount(), 0u);
  EXPECT_TRUE(audio->LocalSESources().empty());
  audio->PlayPackageCommonSE(3);
  EXPECT_EQ(audio->SESource()->ActiveOneShotCount(), 1u);
}

/* AUDIO SERVICE: music */

TEST_F(AVTest, CrossFadeFadesTheOldTrackOutInTheFirstHalfAndTheNewInTheSecond) {
  AudioService& audio = InitializedAudio();
  // 20 s at 8000 frames a second, longer than the roughly 9 s this test advances, so no track
  // reaches its end by itself.
  std::ofstream(dir.path() / "a.wav", std::ios::binary) << WavBytes(8000 * 20);
  std::ofstream(dir.path() / "b.wav", std::ios::binary) << WavBytes(8000 * 20);
  const std::string a = "file://" + (dir.path() / "a.wav").string();
  const std::string b = "file://" + (dir.path() / "b.wav").string();
  audio.PlayBGM(a, 1.f);  // not preloaded: nothing
  EXPECT_FALSE(audio.BGMMainSource()->isPlaying());
  ASSERT_TRUE(Await(audio.PreloadBGM(a)));
  ASSERT_TRUE(Await(audio.PreloadBGM(b)));

  audio.PlayBGM(a, 0.8f, 4.f);
  engine::AudioSource* first = audio.BGMMainSource();
  engine::testing::AdvanceSeconds(2.0);
  // The bounds are wide on purpose of the check: they show a fade in progress without fixing its
  // curve.
  EXPECT_GT(first->volume(), 0.2f);
  EXPECT_LT(first->volume(), 0.8f) << "nothing played before: a fade over the whole 4 s";
  engine::testing::AdvanceSeconds(2.1);
  EXPECT_NEAR(first->volume(), 0.8f, 1e-4f);

  audio.PlayBGM(b, 0.6f, 4.f);
  engine::AudioSource* second = audio.BGMMainSource();
  EXPECT_NE(second, first) << "the playing source becomes the secondary one";
  EXPECT_EQ(audio.BGMSubSource(), first);
  EXPECT_TRUE(second->isPlaying());
  // A 4 s cross-fade turns at 2 s. The steps land at 1.9 s, just before the turn, at 2.1 s, just
  // after it, and at 4.1 s, past the end.
  engine::testing::AdvanceSeconds(1.9);
  EXPECT_EQ(second->volume(), 0.f) << "silent until the old track is gone";
  EXPECT_TRUE(first->isPlaying());
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_FALSE(first->isPlaying());
  EXPECT_EQ(first->clip(), nullptr) << "stopped with its clip cleared";
  engine::testing::AdvanceSeconds(2.0);
  EXPECT_NEAR(second->volume(), 0.6f, 1e-4f);

  audio.PlayBGM(a, 0.5f);  // no fade: both stop, the new track plays at once
  EXPECT_EQ(audio.BGMMainSource()->volume(), 0.5f);
  EXPECT_TRUE(audio.BGMMainSource()->isPlaying());
  EXPECT_FALSE(audio.BGMSubSource()->isPlaying());

  // A paused source also reads as not playing, but it can resume; stopping clears the clip as
  // well.
  audio.PauseBGM();
  EXPECT_FALSE(audio.BGMMainSource()->isPlaying());
  audio.ResumeBGM();
  EXPECT_TRUE(audio.BGMMainSource()->isPlaying());
  audio.StopBGM(1.f);
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_FALSE(audio.BGMMainSource()->isPlaying());
  EXPECT_EQ(audio.BGMMainSource()->clip(), nullptr);

  audio.ReleaseBGM(a);
  audio.PlayBGM(a, 1.f);
  EXPECT_FALSE(audio.BGMMainSource()->isPlaying()) << "released music is gone";
}

TEST_F(AVTest, TheAppsOwnTrackPlaysOnceLoadedAndGoesOnWhenAskedAgain) {
  // Two tracks, so ids 0 and 1 exist and 2 is the first outside the list.
  RegisterMaster(DefaultAudioLoader::DefaultMasterAddress, 1, "app", 2);
  RegisterMaster(AudioService::PackageCommonMasterAddress, 1, "common");
  auto* audio = ServiceLocator::Get<AudioService>();
  EXPECT_FALSE(audio->PlayAppBGM(0, 1.f)) << "not initialised";
  Await(audio->InitializeAsync(std::make_shared<DefaultAudioLoader>()));
  EXPECT_FALSE(audio->PlayAppBGM(0, 1.f)) << "not preloaded: nothing to play";
  Await(audio->PreloadAllAudiosAsync());
  EXPECT_FALSE(audio->PlayAppBGM(2, 1.f)) << "outside the list";

  ASSERT_TRUE(audio->PlayAppBGM(0, 0.6f, 1.f));
  engine::AudioSource* playing = audio->BGMMainSource();
  EXPECT_TRUE(playing->isPlaying());
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_NEAR(playing->volume(), 0.6f, 1e-4f);
  const float at = playing->time();
  // The track is now about 1.4 s into its 2 s clip, so it has not looped. A time below the one
  // noted above could only mean a restart.
  engine::testing::AdvanceSeconds(0.3);
  // A screen that comes back (naming returns to the title) keeps the music where it is.
  ASSERT_TRUE(audio->PlayAppBGM(0, 0.6f, 1.f));
  EXPECT_EQ(audio->BGMMainSource(), playing);
  EXPECT_NEAR(playing->volume(), 0.6f, 1e-4f) << "no fade from silence again";
  EXPECT_GE(playing->time(), at);

  // Kept as a clip and not read from the source later, because a change of track may swap the
  // sources or replace the clip.
  const auto first = playing->clip();
  ASSERT_TRUE(audio->PlayAppBGM(1, 0.6f));
  EXPECT_TRUE(audio->BGMMainSource()->isPlaying());
  EXPECT_NE(audio->BGMMainSource()->clip(), first) << "another track replaces it";
}

/* AUDIO SERVICE: effects */

TEST_F(AVTest, PositionalEffectsReuseIdlePooledSourcesAndTakeTheMute) {
  AudioService& audio = InitializedAudio();
  auto* owner = engine::SceneObject::Create("Owner");
  owner->transform().SetPosition({3, 0, 0});
  // All three start in the same frame, so none finds an idle source and the pool grows to three.
  for (int i = 0; i < 3; ++i) audio.PlayLocalSE(0, &owner->transform(), 1.f, 1.5f);
  ASSERT_EQ(audio.LocalSESources().size(), 3u);
  auto& scenes = engine::SceneManager::Instance();
  for (const char* name : {"SESource.0", "SESource.1", "SESource.2"}) EXPECT_NE(scenes.FindObjectByName(name), nullptr);
  engine::AudioSource* first = audio.LocalSESources()[0].audioSource.Get();
  EXPECT_EQ(first->spatialBlend(), 1.f);
  EXPECT_EQ(first->minDistance(), 8.f);
  EXPECT_EQ(first->maxDistance(), 50.f);
  EXPECT_EQ(first->rolloffMode(), engine::AudioRolloffMode::Linear);
  EXPECT_EQ(first->pitch(), 1.5f);
  EXPECT_EQ(first->transform().position(), engine::Vector3(3, 0, 0));

  // At pitch 1.5 a 0.5 s clip lasts about 0.33 s, which leaves all three sources idle.
  engine::testing::AdvanceSeconds(0.5);  // 0.5 s clips at pitch 1.5 have ended
  audio.PlayLocalSE(0, &owner->transform());
  EXPECT_EQ(audio.LocalSESources().size(), 3u) << "an idle source is reused";
  EXPECT_TRUE(first->isPlaying());

  audio.SetSEMute(true);
  for (const auto& entry : audio.LocalSESources()) EXPECT_TRUE(entry.audioSource->mute());
  // One source is still playing and two are idle, so the first two plays reuse those and the last
  // two add new ones. The last entry is therefore a source made after the mute was set.
  for (int i = 0; i < 4; ++i) audio.PlayLocalSE(0, &owner->transform());
  EXPECT_TRUE(audio.LocalSESources().back().audioSource->mute()) << "a new source takes the stored mute";
}

TEST_F(AVTest, NoDuplicationHoldsAnEffectForTheRestOfTheFrame) {
  AudioService& audio = InitializedAudio();
  engine::AudioSource* shared = audio.SESource();
  audio.PlaySE(1, 1.f, true);
  // The first call marked id 1 as playing, so this one is dropped.
  audio.PlaySE(1, 1.f, true);
  EXPECT_EQ(shared->ActiveOneShotCount(), 1u);
  EXPECT_TRUE(audio.IsSEMarkedPlaying(1));
  audio.PlaySE(1, 1.f);
  EXPECT_EQ(shared->ActiveOneShotCount(), 2u) << "without the flag a repeat plays";
  // One frame clears the mark but is far shorter than the 0.5 s clips, so the earlier sounds still
  // count and the next play makes three.
  engine::testing::RunFrames(1);
  EXPECT_FALSE(audio.IsSEMarkedPlaying(1));
  audio.PlaySE(1, 1.f, true);
  EXPECT_EQ(shared->ActiveOneShotCount(), 3u);
  audio.PlaySE(99);
  EXPECT_EQ(shared->ActiveOneShotCount(), 3u) << "an unknown id plays nothing";
  engine::testing::RunFrames(1);  // lets the last mark's wait end
}

}  // namespace
}  // namespace hv
