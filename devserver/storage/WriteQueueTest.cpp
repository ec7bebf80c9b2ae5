#include "devserver/storage/AccountStore.h"
#include "devserver/storage/WriteQueue.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <stdexcept>
#include <vector>

namespace hv::devserver {
namespace {

// A write that waits for the disk holds nobody who queues after it, a failing one stops
// none after it, and nothing queued is lost at the end.
TEST(WriteQueue, RunsInOrderOffTheCallersThreadAndLosesNothing) {
  std::promise<void> disk;
  std::shared_future<void> diskReady = disk.get_future().share();
  std::vector<int> written;
  {
    WriteQueue writes("test");
    writes.Push([diskReady, &written] {
      diskReady.wait();
      written.push_back(1);
    });
    const auto before = std::chrono::steady_clock::now();
    writes.Push([] { throw std::runtime_error("disk full"); });
    for (int i = 2; i <= 50; ++i) writes.Push([&written, i] { written.push_back(i); });
    // Queued behind a write that cannot finish yet: still returned.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(written.empty());
    disk.set_value();
    writes.Flush();
    ASSERT_EQ(written.size(), 50u);
    for (int i = 2; i <= 60; ++i) writes.Push([&written, i] { written.push_back(100 + i); });
  }  // the destructor writes what is queued
  ASSERT_EQ(written.size(), 109u);
  for (std::size_t i = 1; i < 50; ++i) EXPECT_EQ(written[i], written[i - 1] + 1);
  EXPECT_EQ(written.back(), 160);
}

TEST(AccountStoreWrites, QueuedSavesAndTokensAreThereAfterARestart) {
  const auto dir = std::filesystem::temp_directory_path() / ("hv-accounts-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const TokenDigest digest = TokenDigestOf("token-1");
  {
    AccountStore store(dir / "accounts.db");
    for (int i = 1; i <= 200; ++i) {
      AccountRecord account;
      account.userId = i;
      account.userName = "user " + std::to_string(i);
      store.SaveAccount(account);
    }
    store.AddToken(digest, 7);
    // A load sees what was queued before it.
    EXPECT_EQ(store.LoadAccounts().size(), 200u);
    AccountRecord renamed;
    renamed.userId = 7;
    renamed.userName = "Mika";
    store.SaveAccount(renamed);
  }
  AccountStore reopened(dir / "accounts.db");
  const std::vector<AccountRecord> accounts = reopened.LoadAccounts();
  ASSERT_EQ(accounts.size(), 200u);
  EXPECT_EQ(accounts[6].userName, "Mika");
  const auto tokens = reopened.LoadTokens();
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_TRUE(SameDigest(tokens[0].first, digest));
  EXPECT_EQ(tokens[0].second, 7);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hv::devserver
