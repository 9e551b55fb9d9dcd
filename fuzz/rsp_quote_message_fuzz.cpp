// The router's RSP answers ("S") reach the quote manager as they come: no
// text may take the station down, and an answer reaches only the window
// whose request it names.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/orders/transmission/RouterRecords.h"
#include "app/trading/RSPManager.h"
#include "libdov/dialect/DovFix.h"

#include "fuzz/FuzzTarget.h"
#include "fuzz/QuietTrace.h"
#include "libdov/dialect/Tags.h"

namespace rsp_quote_message_fuzz {
namespace {

class Station : public qel::RSPStation {
public:
  std::string LogonBranch() override { return "B1"; }
  std::string TraderName() override { return "T1"; }
  std::string StationId() override { return "S1"; }
  int SendRspMessage(const qel::RouterRspMessage &) override { return 1; }
};

class Window : public qel::RSPInfoClient {
public:
  void OnQuote(const dov::CDovFixExt &answer) override {
    if (std::string(answer.GetFieldText(dov::tag::kQuoteReqID)) != "B1T1S1HAAAA")
      __builtin_trap();
    answer.GetFieldDouble(dov::tag::kBidPx);
    answer.GetFieldDouble(dov::tag::kOfferPx);
    answer.GetFieldInt(dov::tag::kBidSize);
    answer.GetFieldText(dov::tag::kQuoteID);
  }
};

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  Station station;
  qel::RSPManager manager(&station);
  Window window;
  qel::RSPSecurityFields fields;
  fields.symbol = "IBM";
  manager.SendQuoteRequest(window, fields, "HAAAA");
  manager.OnQuoteMessage(std::string_view(reinterpret_cast<const char *>(data), size));
  return 0;
}

} // namespace rsp_quote_message_fuzz

QEL_FUZZ_ENTRY(rsp_quote_message_fuzz)
