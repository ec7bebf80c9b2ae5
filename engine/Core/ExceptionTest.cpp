/*
 * Exercises the exception family through its public calls: the data dictionary, the side table for
 * foreign exceptions, the text form and the cancellation check. Each test builds its own
 * exceptions, but the side table and the per-thread cache of cancellation answers outlive a test.
 * Expectations therefore have to hold whichever tests ran earlier in the process.
 */
#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <iterator>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

TEST(ExceptionTest, DataKeepsInsertionOrderAndRefusesADuplicateKey) {
  InvalidOperationException e("bad");
  e.Data().Add("b", true);
  e.Data().Add("a", std::string("text"));
  e.Data().Add("c", false);
  ASSERT_EQ(e.Data().Count(), 3u);
  EXPECT_EQ(e.Data().Entries()[0].first, "b");
  EXPECT_EQ(e.Data().Entries()[1].first, "a");
  EXPECT_EQ(ExceptionData::ValueText(e.Data().Entries()[0].second), "True");
  // Add looks the key up before it appends, so the refused call leaves the count at 3.
  EXPECT_THROW(e.Data().Add("a", true), ArgumentException);
  EXPECT_EQ(e.Data().Count(), 3u);
}

TEST(ExceptionTest, ForeignExceptionsKeepTheirDataThroughTheSamePointer) {
  std::exception_ptr p;
  try {
    throw std::runtime_error("std");
  } catch (...) {
    p = std::current_exception();
  }
  ExceptionData::Of(p).Add("Handled", true);
  // A copied exception_ptr refers to the same exception object, so Of finds the existing entry
  // instead of adding one.
  std::exception_ptr again = p;
  EXPECT_TRUE(ExceptionData::Of(again).Contains("Handled"));
  // Our own exceptions carry their data in the object.
  auto own = std::make_exception_ptr(TimeoutException("slow"));
  ExceptionData::Of(own).Add("k", true);
  try {
    std::rethrow_exception(own);
  } catch (const Exception& e) {
    EXPECT_TRUE(e.Data().Contains("k"));
  }
}

TEST(ExceptionTest, TextFormNamesTypeMessageInnerAndStack) {
  auto inner = std::make_exception_ptr(std::runtime_error("disk"));
  NotFoundException e("missing", inner);
  auto text = e.ToString();
  // Searching backwards from position 0 can match only there, making this a prefix test.
  EXPECT_EQ(text.rfind("engine::NotFoundException: missing ---> ", 0), 0u) << text;
  EXPECT_NE(text.find("disk"), std::string::npos);
  EXPECT_FALSE(e.StackTrace().empty());
  EXPECT_TRUE(IsCancellation(std::make_exception_ptr(OperationCanceledException("x"))));
  // Thrown in bulk as control flow: no trace to capture.
  EXPECT_TRUE(OperationCanceledException("x").StackTrace().empty());
  // Exact equality works because there is neither an inner exception nor a trace to append.
  EXPECT_EQ(OperationCanceledException("x").ToString(), "engine::OperationCanceledException: x");
  EXPECT_FALSE(IsCancellation(inner));
}

// A distinct type gets its own cache entry, yet is still caught as its base.
struct ShutDownCancellation : OperationCanceledException {
  using OperationCanceledException::OperationCanceledException;
};

TEST(ExceptionTest, CancellationIsToldByTypeAlikeEachTimeItIsAsked) {
  const std::pair<std::exception_ptr, bool> cases[] = {
      {std::make_exception_ptr(OperationCanceledException("x")), true},
      {std::make_exception_ptr(ShutDownCancellation("closing")), true},
      {std::make_exception_ptr(InvalidOperationException("x")), false},
      {std::make_exception_ptr(std::runtime_error("x")), false},
      {std::make_exception_ptr(7), false},
  };
  // Twice round: the second answers come from what the first learned of each type.
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(IsCancellation(cases[i].first), cases[i].second) << "case " << i << ", round " << round;
    }
  }
  // Null is answered before any rethrow, which would be undefined for a null pointer.
  EXPECT_FALSE(IsCancellation(nullptr));
}

}  // namespace
}  // namespace engine
