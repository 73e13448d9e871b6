// The diagnostic log. Every line goes into the trace (kind `log`), so scenarios
// can expect on it and the runner shows it; nothing the user sees goes here.
// Warning and error lines carry their level and, when given, the path of the
// object they are about (trace fields `level` and `object`).
#pragma once

#include <fmt/format.h>

#include <string>

#include "platform/core/trace.h"

namespace gemar {

class Log {
 public:
  explicit Log(Trace& trace) : trace_(trace) {}
  void Write(const std::string& line) { trace_.Add("log", {{"text", line}}); }
  void Warning(const std::string& line, const std::string& object = "") { Leveled("warning", line, object); }
  void Error(const std::string& line, const std::string& object = "") { Leveled("error", line, object); }
  template <class... A>
  void Format(fmt::format_string<A...> f, A&&... a) { Write(fmt::format(f, std::forward<A>(a)...)); }

 private:
  void Leveled(const char* level, const std::string& line, const std::string& object) {
    std::vector<std::pair<std::string, TraceValue>> f{{"text", line}, {"level", std::string(level)}};
    if (!object.empty()) f.push_back({"object", object});
    trace_.Add("log", std::move(f));
  }
  Trace& trace_;
};

}  // namespace gemar
