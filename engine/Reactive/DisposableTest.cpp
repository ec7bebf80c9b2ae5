#include "engine/Reactive/Disposable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// Stands in for a scene component: the owner ends what it was given when it ends.
class FakeOwner final : public IDisposableOwner {
 public:
  void AddDisposable(Disposable d) override { group.Add(std::move(d)); }
  CompositeDisposable group;
};

}  // namespace

TEST(DisposableTest, DisposeRunsOnceThroughAnyCopy) {
  int runs = 0;
  Disposable a = Disposable::Create([&] { ++runs; });
  Disposable b = a;
  EXPECT_FALSE(b.IsDisposed());
  a.Dispose();
  b.Dispose();
  a.Dispose();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(b.IsDisposed());

  Disposable empty;
  empty.Dispose();  // nothing to end
  EXPECT_TRUE(empty.IsDisposed());
}

TEST(DisposableTest, DisposingReleasesTheActionsCaptures) {
  auto resource = std::make_shared<int>(1);
  Disposable d = Disposable::Create([resource] {});
  EXPECT_EQ(resource.use_count(), 2);
  d.Dispose();
  EXPECT_EQ(resource.use_count(), 1);  // the handle may live on without pinning captures
}

TEST(DisposableTest, CompositeEndsEverythingAtDisposeAndAtDestruction) {
  std::vector<int> ended;
  {
    CompositeDisposable group;
    Disposable::Create([&] { ended.push_back(1); }).AddTo(group);
    Disposable::Create([&] { ended.push_back(2); }).AddTo(group);
    group.Clear();  // ends the current ones, stays usable
    EXPECT_EQ(ended, (std::vector<int>{1, 2}));
    EXPECT_FALSE(group.IsDisposed());
    Disposable::Create([&] { ended.push_back(3); }).AddTo(group);
  }
  EXPECT_EQ(ended, (std::vector<int>{1, 2, 3}));

  CompositeDisposable group;
  group.Dispose();
  Disposable late = Disposable::Create([&] { ended.push_back(4); }).AddTo(group);
  EXPECT_TRUE(late.IsDisposed());  // added after the end: ended at once
  EXPECT_EQ(group.Count(), 0u);
}

TEST(DisposableTest, AddToAnOwnerEndsWithTheOwner) {
  int ended = 0;
  {
    FakeOwner owner;
    Disposable::Create([&] { ++ended; }).AddTo(&owner);
    Disposable::Create([&] { ++ended; }).AddTo(owner);
    EXPECT_EQ(ended, 0);
  }
  EXPECT_EQ(ended, 2);
}

TEST(DisposableTest, SerialDisposesThePreviousOnSetAndAnythingAfterItsEnd) {
  std::vector<int> ended;
  SerialDisposable serial;
  serial.Set(Disposable::Create([&] { ended.push_back(1); }));
  serial.Set(Disposable::Create([&] { ended.push_back(2); }));
  EXPECT_EQ(ended, (std::vector<int>{1}));
  serial.Dispose();
  EXPECT_EQ(ended, (std::vector<int>{1, 2}));
  serial.Set(Disposable::Create([&] { ended.push_back(3); }));
  EXPECT_EQ(ended, (std::vector<int>{1, 2, 3}));
}

TEST(DisposableTest, SerialCopyStartsEmptyAndLeavesTheOriginalsHandleAlone) {
  // What a copied component gets: its own slot, never a second grip on the original's.
  std::vector<int> ended;
  SerialDisposable original;
  original.Set(Disposable::Create([&] { ended.push_back(1); }));
  {
    SerialDisposable copy = original;
    EXPECT_TRUE(copy.Current().IsDisposed());
    copy.Set(Disposable::Create([&] { ended.push_back(2); }));
    copy.Set({});
    EXPECT_EQ(ended, std::vector<int>{2});
  }
  EXPECT_EQ(ended, std::vector<int>{2});
  EXPECT_FALSE(original.Current().IsDisposed());
  original.Set({});  // ends the current one, stays usable
  EXPECT_EQ(ended, (std::vector<int>{2, 1}));
  EXPECT_FALSE(original.IsDisposed());
}
