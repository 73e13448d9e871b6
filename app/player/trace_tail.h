// The last lines of the trace, kept for the player's panel as text lines.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/core/trace.h"

namespace gemar {

class TraceTail {
 public:
  explicit TraceTail(size_t capacity = 200) : capacity_(capacity) {}
  void Add(const TraceEvent& e) {
    lines_.push_back(FormatText(e));
    if (lines_.size() > capacity_) lines_.pop_front();
  }
  const std::deque<std::string>& lines() const { return lines_; }

 private:
  size_t capacity_;
  std::deque<std::string> lines_;
};

}  // namespace gemar
