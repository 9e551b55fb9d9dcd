#pragma once
// What the currency booking window reads of the station and how a booking
// leaves, in two roles the frame answers from the document.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/NewOrderArgs.h"
#include "app/trading/fx/FxBookingRules.h"

namespace qel {

// The pair's quote in both display forms, with its value date.
struct FxBookingQuote {
  std::string plainText{};
  std::string invertedText{};
  int32_t valueDate = 0; // yyyymmdd; 0 unknown
};

class FxBookingDesk {
public:
  virtual ~FxBookingDesk() = default;
  // "CurrencyList" of section "ForeignExchangeTrade", split at "|".
  virtual std::vector<std::string> CurrencyList() = 0;
  // The dealer accounts offered ("FX_DEALER", "FX_DEALER_UK" by default).
  virtual std::vector<std::string> DealerAccounts() = 0;
  virtual std::vector<std::string> ContraChoices() = 0;
  virtual std::string GetBranch() = 0;
  virtual bool CanTradeEmptyAccount() = 0;
  virtual bool IsUsdQuoted(const std::string &currency) = 0;
  // Today in New York, yyyymmdd; and the New York time of a change.
  virtual int32_t NewYorkToday() = 0;
  virtual int64_t NewYorkStamp() = 0;
  // Finds or adds the quote symbol's security; none without one.
  virtual std::optional<FxBookingQuote> FindQuote(const std::string &symbol) = 0;
  // The main window's order bar, off while a booking is typed.
  virtual void EnableOrderBar(bool enable) = 0;
};

class FxBookingOutlet : public virtual FxBookingAccounts {
public:
  // In-house desk branches book without the credit-limit server; others
  // only while its session is connected.
  virtual bool MayBook() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
  // "ConfirmOrderTransmit" of section "Rir", and the confirmation itself.
  virtual bool ConfirmOrderTransmit() = 0;
  virtual bool ConfirmTransmit(const NewOrderRequest &request) = 0;
  virtual std::string TraderId() = 0;
  virtual std::string FirmCode() = 0;
  virtual std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) = 0;
  virtual bool SendNewOrder(NewOrderRequest &request, const NewOrderArgs &args) = 0;
};

class FxBookingView : public virtual FxBookingDesk, public virtual FxBookingOutlet {};

} // namespace qel
