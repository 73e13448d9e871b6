// The trace keeps every event by default; with a retention it keeps at least
// the newest that many, in order, and its sink still hears every event.
#include <gtest/gtest.h>

#include "platform/core/trace.h"

namespace gemar::testing {
namespace {

TEST(Trace, RetentionKeepsTheNewestEventsAndTheSinkHearsAll) {
  struct Case {
    size_t retention;
    int added;
    size_t atLeast, atMost;
  } cases[] = {{0, 500, 500, 500}, {10, 9, 9, 9}, {10, 500, 10, 20}, {1, 7, 1, 2}};
  for (const Case& c : cases) {
    Trace trace;
    trace.SetRetention(c.retention);
    int heard = 0;
    trace.SetSink([&](const TraceEvent&) { ++heard; });
    for (int i = 0; i < c.added; ++i) trace.Add("log", {{"n", int64_t{i}}});
    const auto& kept = trace.events();
    EXPECT_EQ(heard, c.added) << c.retention;
    EXPECT_GE(kept.size(), c.atLeast) << c.retention;
    EXPECT_LE(kept.size(), c.atMost) << c.retention;
    for (size_t k = 0; k < kept.size(); ++k)
      EXPECT_EQ(kept[k].Get("n"), std::to_string(c.added - static_cast<int>(kept.size()) + static_cast<int>(k)))
          << "the newest events, in order";
  }
}

}  // namespace
}  // namespace gemar::testing
