// The trace: every event the app shows to the outside (scene loads, log lines,
// browser opens, sounds, torch and focus requests, dumps, failed expectations).
// The headless runner prints it; scenarios expect on it. Events keep their fields
// in the order they were added, so printed traces are stable byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace gemar {

using TraceValue = std::variant<bool, int64_t, double, std::string>;

struct TraceEvent {
  int64_t frame = 0;
  double time = 0;
  std::string kind;
  std::vector<std::pair<std::string, TraceValue>> fields;

  // The value of a field as text ("" when absent).
  std::string Get(const std::string& key) const;
  // Every field value joined, for "contains" checks.
  std::string Text() const;
};

class Trace {
 public:
  using Sink = std::function<void(const TraceEvent&)>;

  void SetClock(int64_t frame, double time) { frame_ = frame; time_ = time; }
  void Add(std::string kind, std::vector<std::pair<std::string, TraceValue>> fields);
  const std::vector<TraceEvent>& events() const { return events_; }
  // Events kept since the start, the dropped old ones included: events()[i] is
  // event number added() - events().size() + i, whatever the retention.
  size_t added() const { return added_; }
  // Called for each new event (the runner prints as the scenario plays).
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Keeps only the newest events, at least `events` of them (0: every event, the
  // default). A long session that reads the trace through its sink (the player)
  // uses it so that memory does not grow with play time; scenarios keep everything.
  void SetRetention(size_t events) { retention_ = events; }
  // Whether events are kept (and sent to the sink) at all; a world whose trace
  // nobody reads (a benchmark) turns it off. Callers that build costly fields
  // ask first, so that an event nobody keeps costs nothing.
  void SetKeeping(bool on) { keeping_ = on; }
  bool keeps() const { return keeping_; }

 private:
  int64_t frame_ = 0;
  double time_ = 0;
  std::vector<TraceEvent> events_;
  size_t added_ = 0;
  size_t retention_ = 0;
  bool keeping_ = true;
  Sink sink_;
};

// One event as a text line: `12 0.200 scene index=0 path="..."`.
std::string FormatText(const TraceEvent& e);
// One event as a JSON object on one line.
std::string FormatJson(const TraceEvent& e);
std::string JsonQuote(const std::string& s);

}  // namespace gemar
