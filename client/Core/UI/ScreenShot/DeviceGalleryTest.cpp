/*
 * Drives the album save through a scripted gallery and through the folder gallery, and checks the
 * outcome, the number of saves and the time taken. A scripted gallery hands out its permission
 * answers one by one to the save code, which either finishes, gives up or asks for permission and
 * saves again. The fixture supplies the picture, the pictures folder and the loop that runs the
 * save to its end.
 */
#include "Core/UI/ScreenShot/DeviceGallery.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/App/AppTestSupport.h"
#include "engine/Core/Exception.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <vector>

namespace hv {
namespace {

namespace fs = std::filesystem;

// A phone gallery that answers the permissions it is given, in order, and saves only
// when it answers granted.
class ScriptedGallery final : public IDeviceGallery {
 public:
  GalleryPermission SaveImageToGallery(const std::string& filePath, const std::string& album, const std::string& name,
                                       std::function<void(bool)> done) override {
    const GalleryPermission p = Next();
    if (p == GalleryPermission::Granted) {
      saved.push_back(album + "/" + name + " from " + fs::path(filePath).filename().string());
      // Reports before the granted answer is returned, so the save code has to cope with a
      // completion that comes inside its own call.
      done(saveSucceeds);
    }
    return p;
  }
  GalleryPermission RequestPermission() override {
    ++requests;
    return Next();
  }
  std::deque<GalleryPermission> answers;
  bool saveSucceeds = true;
  std::vector<std::string> saved;
  int requests = 0;

 private:
  GalleryPermission Next() {
    // Saving and asking draw from this one queue, so a script lists the answers of both in call
    // order; an empty queue grants.
    const GalleryPermission p = answers.empty() ? GalleryPermission::Granted : answers.front();
    if (!answers.empty()) answers.pop_front();
    return p;
  }
};

class DeviceGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    env.Set("XDG_PICTURES_DIR", (data.path() / "Pictures").c_str());
    // The temporary stream closes at the end of its statement, so the bytes are on disk before a
    // save reads them.
    picture = data.path() / "26-1-1_0.0.0.png";
    std::ofstream(picture, std::ios::binary) << "png bytes";
  }
  // The result and the seconds it took.
  std::pair<ScreenshotAlbum::Result, double> Save() {
    const double start = engine::Time::time();
    auto saving = ScreenshotGallery::SaveImageAsync(ServiceLocator::Get<IDeviceGallery>(), picture.string(),
                                                    picture.filename().string(), {});
    // EXPECT and not ASSERT, which needs a function returning void.
    EXPECT_TRUE(engine::testing::RunUntil([&] { return saving.IsCompleted(); }));
    return {saving.Result(), engine::Time::time() - start};
  }

  // Destroyed in reverse order: the service scope goes before the loop, and the folder with the
  // picture goes last.
  engine::apptest::TempDir data;
  engine::apptest::ScopedEnv env;
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services_;
  fs::path picture;
};

TEST_F(DeviceGalleryTest, PermissionAnswersDecideTheOutcome) {
  using P = GalleryPermission;
  using R = ScreenshotAlbum::Result;
  struct Case {
    const char* name;
    std::deque<P> answers;
    bool saveSucceeds;
    R result;
    size_t saves;
    bool waits;
  };
  // The fourth row uses three answers: the first save gets ShouldAsk, the request gets Granted,
  // and the second save gets Granted and runs. In the third row the request itself is refused,
  // which counts as Failed and not as PermissionDenied.
  const Case cases[] = {
      {"granted", {P::Granted}, true, R::Succeed, 1, true},
      {"refused for good: at once", {P::Denied}, true, R::PermissionDenied, 0, false},
      {"refused, then refused again", {P::ShouldAsk, P::Denied}, true, R::Failed, 0, false},
      {"refused, then granted: the save runs then", {P::ShouldAsk, P::Granted, P::Granted}, true, R::Succeed, 1, true},
      {"the gallery reports a failed save", {P::Granted}, false, R::Failed, 1, true},
  };
  for (const Case& c : cases) {
    auto* gallery = new ScriptedGallery();
    gallery->answers = c.answers;
    gallery->saveSucceeds = c.saveSucceeds;
    ServiceLocator::Add<IDeviceGallery>(gallery);
    const auto [result, seconds] = Save();
    EXPECT_EQ(result, c.result) << c.name;
    EXPECT_EQ(gallery->saved.size(), c.saves) << c.name;
    if (c.waits) {
      // A save that ran waits out SettleSeconds even when it failed; the small margin absorbs
      // rounding in the subtraction of two clock readings.
      EXPECT_GE(seconds, ScreenshotGallery::SettleSeconds - 1e-6) << c.name;
    } else {
      EXPECT_LT(seconds, 0.1) << c.name;
    }
    if (c.saves) {
      EXPECT_EQ(gallery->saved[0], "Ovra/26-1-1_0.0.0.png from 26-1-1_0.0.0.png") << c.name;
    }
  }
}

TEST_F(DeviceGalleryTest, TheDesktopGalleryIsTheAlbumFolderAndAMissingFileIsAnError) {
  ServiceLocator::Add<IDeviceGallery>(new FolderGallery());
  EXPECT_EQ(Save().first, ScreenshotAlbum::Result::Succeed);
  EXPECT_TRUE(fs::exists(data.path() / "Pictures" / "Ovra" / "26-1-1_0.0.0.png"));
  fs::remove(picture);
  auto saving = ScreenshotGallery::SaveImageAsync(ServiceLocator::Get<IDeviceGallery>(), picture.string(), "x.png", {});
  // ASSERT, because Result() below is only meaningful once the task has ended.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return saving.IsCompleted(); }));
  EXPECT_THROW(saving.Result(), engine::IOException);
}

}  // namespace
}  // namespace hv
