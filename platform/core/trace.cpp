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

namespace {

// The length of the well-formed UTF-8 sequence starting at s[i], or 0 when the
// bytes there are not one (stray continuation, overlong form, surrogate, past U+10FFFF).
size_t Utf8Length(const std::string& s, size_t i) {
  auto at = [&](size_t k) { return k < s.size() ? static_cast<unsigned char>(s[k]) : 0u; };
  unsigned c = at(i);
  size_t n = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
  if (n <= 1) return n;
  for (size_t k = 1; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  unsigned second = at(i + 1);
  if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
      (c == 0xF4 && second > 0x8F))
    return 0;
  return n;
}

}  // namespace

// Every line of --jsonl must be JSON, whatever bytes a scene or scenario held:
// a byte that is not part of well-formed UTF-8 becomes U+FFFD.
std::string JsonQuote(const std::string& s) {
  std::string out = "\"";
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8Length(s, i);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (n > 1) {
      out.append(s, i, n);
      i += n;
      continue;
    }
    unsigned char c = static_cast<unsigned char>(s[i++]);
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
  ++added_;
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
