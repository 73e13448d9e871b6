#include "platform/core/trace.h"

#include <fmt/format.h>

namespace gemar {
namespace {

std::string Plain(const TraceValue& v) {
  struct {
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(int64_t i) const { return fmt::format("{}", i); }
    std::string operator()(double d) const { return fmt::format("{}", d); }
    std::string operator()(const std::string& s) const { return s; }
  } visit;
  return std::visit(visit, v);
}

std::string Json(const TraceValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return JsonQuote(*s);
  return Plain(v);
}

}  // namespace

std::string JsonQuote(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (c < 0x20) out += fmt::format("\\u{:04x}", c);
        else out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string TraceEvent::Get(const std::string& key) const {
  for (auto& [k, v] : fields)
    if (k == key) return Plain(v);
  return "";
}

std::string TraceEvent::Text() const {
  std::string out;
  for (auto& [k, v] : fields) {
    if (!out.empty()) out += ' ';
    out += Plain(v);
  }
  return out;
}

void Trace::Add(std::string kind, std::vector<std::pair<std::string, TraceValue>> fields) {
  if (!keeping_) return;
  // Old events go in batches, so that each costs its share of one move.
  if (retention_ && events_.size() >= 2 * retention_) events_.erase(events_.begin(), events_.end() - retention_);
  events_.push_back({frame_, time_, std::move(kind), std::move(fields)});
  if (sink_) sink_(events_.back());
}

std::string FormatText(const TraceEvent& e) {
  std::string out = fmt::format("{} {:.3f} {}", e.frame, e.time, e.kind);
  for (auto& [k, v] : e.fields) {
    out += fmt::format(" {}={}", k, Json(v));
  }
  return out;
}

std::string FormatJson(const TraceEvent& e) {
  std::string out = fmt::format("{{\"frame\": {}, \"time\": {:.3f}, \"kind\": {}", e.frame, e.time,
                                JsonQuote(e.kind));
  for (auto& [k, v] : e.fields) out += fmt::format(", {}: {}", JsonQuote(k), Json(v));
  return out + "}";
}

}  // namespace gemar
