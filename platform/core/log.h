// The diagnostic log. Every line goes into the trace (kind `log`), so scenarios
// can expect on it and the runner shows it; nothing the user sees goes here.
#pragma once

#include <fmt/format.h>

#include <string>

#include "platform/core/trace.h"

namespace gemar {

class Log {
 public:
  explicit Log(Trace& trace) : trace_(trace) {}
  void Write(const std::string& line) { trace_.Add("log", {{"text", line}}); }
  template <class... A>
  void Format(fmt::format_string<A...> f, A&&... a) { Write(fmt::format(f, std::forward<A>(a)...)); }

 private:
  Trace& trace_;
};

}  // namespace gemar
