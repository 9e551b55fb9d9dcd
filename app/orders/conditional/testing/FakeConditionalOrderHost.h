/*
 * Stands in for the host that conditional orders talk to, with no router or window behind it.
 * Calls that send or trace append to public vectors, while the answers come from public fields and
 * tables that a test sets beforehand. The securities and blotter rows are plain pointers, so the
 * test's own objects must outlive their use here.
 */
#pragma once
// Tests: the document as the conditional orders see it. It records what is
// sent to the router, traced and put on the blotter, and serves securities
// by index from a table the test fills.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/HiddenWindow.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/transmission/RouterRecordText.h"
#include "libdov/session/RouterClient.h"

namespace qel {

class FakeConditionalOrderHost : public ConditionalOrderHost {
public:
  struct Sent {
    std::string destination;
    char type = 0;
    std::string text;
  };
  struct Traced {
    std::string text;
    char type = 0;
    dov::RouterMessageHeader header;
  };

  std::string GetStationId() const override { return stationId; }
  std::string GetBranch() const override { return branch; }
  bool IsConditionalGateOpen() const override { return gateOpen; }
  bool HasRouterClient() const override { return routerClient; }
  // Kept as the outbox writes it.
  int SendEcho(const RouterConditionalEcho &echo) override {
    // An echo that cannot be formatted is still recorded, with empty text, so the count of sends
    // stays right.
    sent.push_back({"ECHO", 'X', FormatConditionalEcho(echo).value_or("")});
    return sendResult;
  }
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                     const dov::RouterMessageHeader &header) override {
    // Recorded before the switch is looked at, so a test sees the message even when tracing is off
    // and the caller gets no reference.
    traced.push_back({std::string(text), type, header});
    if (!traceOn)
      return std::nullopt;
    // The number is the list size after the append: the first message gets 1. Messages recorded
    // while tracing was off count too, so one of those followed by a traced one gives 2.
    return RouterMessageRef{.number = static_cast<int32_t>(traced.size()), .type = type};
  }
  Security *FindSecurityByIndex(int64_t index) override {
    // Looked up with find, so asking for an unknown index adds no entry to the table.
    const auto found = securities.find(index);
    return found == securities.end() ? nullptr : found->second;
  }
  std::string GetIdSetting(const std::string &key, const std::string &defaultValue) override {
    const auto found = idSettings.find(key);
    return found == idSettings.end() ? defaultValue : found->second;
  }
  bool WriteIdSetting(const std::string &key, const std::string &value) override {
    // A later GetIdSetting of the same key returns this value; a second write replaces the first.
    idSettings[key] = value;
    return true;
  }
  ConditionalOrderBlotter *GetBlotter() override { return hasBlotter ? &blotter : nullptr; }
  MyWindowClass &GetWindowClass() override { return windowClass; }

  struct RecordingBlotter : ConditionalOrderBlotter {
    // Keeps the address, not a copy: a row shows the order's current state, and an order added
    // twice gives two rows.
    void AddConditionalOrder(ConditionalOrder &order) override { rows.push_back(&order); }
    void ForgetConditionalOrders() override { rows.clear(); }
    std::vector<ConditionalOrder *> rows;
  };

  std::string stationId = "S1";
  std::string branch = "BR1";
  bool gateOpen = true;
  bool routerClient = true;
  int sendResult = 0;
  bool traceOn = true;
  bool hasBlotter = true;
  std::map<int64_t, Security *> securities;
  std::map<std::string, std::string> idSettings; // section "ConditionalOrder"
  std::vector<Sent> sent;
  std::vector<Traced> traced;
  RecordingBlotter blotter;
  MyWindowClass windowClass;
};

} // namespace qel
