#pragma once
// Appliers that record what reaches them, in order, for tests of the router
// intake. A test may make one entry point throw, or run a callback in it.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/orders/appliers/RouterAppliers.h"
#include "libdov/session/RouterClient.h"

namespace qel {

class RecordingAppliers : public RouterAppliers {
public:
  struct Call {
    std::string entry; // "text", "line", "element", "book", "notice"
    char kind = 0;
    std::string element; // the row's name for elements
    std::string queue;
    int32_t number = 0;
    std::string full;
    std::string copy;
    bool hadHandle = false;
    bool operator==(const Call &) const = default;
  };

  char ClassifyRouterText(std::string_view copy, char type) override {
    (void)copy;
    return type == 0 ? 'Z' : type;
  }
  void ApplyLocalLine(char kind, const RouterMessage &message) override { Record("line", kind, "", message, false); }
  void ApplyText(char kind, const RouterMessage &message, TraceHandle &handle) override {
    Record("text", kind, "", message, handle != nullptr);
    if (takeHandles)
      taken.push_back(std::move(handle));
  }
  bool ApplyElement(const RouterElementRow &row, const RouterMessage &message, TraceHandle &handle) override {
    const std::string_view name = row.name;
    if ((name == "Strategy_" && !hasStrategies) || (name == "BASKET" && !hasBaskets))
      return false;
    Record("element", 'X', row.name, message, handle != nullptr);
    return true;
  }
  void ApplyBookMessage(const RouterMessage &message) override { Record("book", 'X', "", message, false); }
  void SendNotice(const std::string &text, int errorLevel) override {
    notices.push_back(std::to_string(errorLevel) + ":" + text);
  }

  // Queue and number of every call, "QUEUE-n".
  std::vector<std::string> Keys() const {
    std::vector<std::string> out;
    for (const Call &c : calls)
      out.push_back(c.queue + "-" + std::to_string(c.number));
    return out;
  }

  std::vector<Call> calls;
  std::vector<std::string> notices;
  std::vector<TraceHandle> taken;
  bool takeHandles = false;
  bool hasStrategies = false;
  bool hasBaskets = false;
  // Runs inside every applier call before it is recorded (may throw).
  std::function<void(const RouterMessage &)> during;

private:
  void Record(const char *entry, char kind, const char *element, const RouterMessage &message, bool hadHandle) {
    if (during)
      during(message);
    calls.push_back({entry, kind, element, message.header.queue_name, message.header.number, std::string(message.full),
                     std::string(message.copy), hadHandle});
  }
};

inline void PrintTo(const RecordingAppliers::Call &call, std::ostream *out) {
  *out << call.entry << " '" << call.kind << "' " << call.element << " " << call.queue << "-" << call.number;
}

} // namespace qel
