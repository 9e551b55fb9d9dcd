#pragma once
// The send of a cross import: one credit check over every customer of the
// accepted rows (a refusal sends nothing), then each row as a whole cross
// (the "<Cross" element, the buy leg, the sell leg) through the one
// whole-cross send. A row the quotes refuse (short-sale restriction, a
// paused stock, a price outside the NBBO) is skipped with a notice; the
// first cross that does not leave whole ends the send.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/tools/crosses/CrossImportRows.h"

namespace dov {
class CreditCheckBatch;
} // namespace dov

namespace qel {

class BatchCreditChecker;
class CrossIdSource;
class NewOrderRequest;
class WholeCrossSender;
struct NewOrderArgs;
struct NoticeArgs;

inline constexpr const char *kCrossImportGateText = "Tarv6 connection is down.  Import of orders NOT ALLOWED.";

// A symbol's quote as the send reads it.
struct CrossImportQuote {
  double bid = 0;
  double ask = 0;
  double midpoint = 0;
  double last = 0;
  std::string currency{}; // empty: US dollars
  bool stock = true;
  bool shortSaleRestricted = false;
  bool tradingPaused = false;
  bool tradingHalted = false;
};

// A credit verdict: 1 passed, -1 and -2 warnings, anything else refused.
struct CrossImportCreditAnswer {
  int code = 0;
  std::string text{};
};

// Who sends: the document's trader, station, firm and branch.
struct CrossImportIdentity {
  std::string trader{};
  std::string station{};
  std::string firm{};
  std::string branch{};
};

class CrossImportQuotes {
public:
  virtual ~CrossImportQuotes() = default;
  // None when the station has no security of the symbol.
  virtual std::optional<CrossImportQuote> FindQuote(const std::string &symbol) = 0;
  // US dollars per unit of the currency; 0 when not known.
  virtual double RateToUsd(const std::string &currency) = 0;
};

// The credit-limit server, and the station's own check for the in-house
// desk while the server's session is down.
class CrossImportCredit {
public:
  virtual ~CrossImportCredit() = default;
  virtual bool IsHouseDesk() = 0;
  // Null while there is no credit-limit processor.
  virtual BatchCreditChecker *CreditServer() = 0;
  virtual CrossImportCreditAnswer CheckLocalCredit(const std::string &customer, const dov::CreditCheckBatch &batch) = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
};

// The legs' customers and the station's sends, notices and boxes.
class CrossImportOutlet {
public:
  virtual ~CrossImportOutlet() = default;
  virtual std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) = 0;
  virtual CrossImportIdentity Identity() = 0;
  // Through the send path with its checks; true when sent.
  virtual bool SendLegOrder(NewOrderRequest &request, const NewOrderArgs &args) = 0;
  virtual void SendNotice(const NoticeArgs &notice) = 0;
  virtual int ShowBox(const std::string &text, uint32_t kind) = 0;
};

class CrossImportSendPorts : public virtual CrossImportQuotes,
                             public virtual CrossImportCredit,
                             public virtual CrossImportOutlet {};

// The credit check over the rows' customers; true when the rows may go.
// A refusal has told the user; nothing is to be sent.
bool CheckCrossImportCredit(const std::vector<CrossImportRow> &rows, CrossImportSendPorts &ports);

struct CrossImportSendResult {
  int sent = 0;
  int skipped = 0;
  // The places in the list of the rows that left as whole crosses.
  std::vector<size_t> sentRows{};
  // The send stopped at a row that did not leave whole.
  bool endedEarly = false;
};

// Sends the rows in order (after the credit check).
CrossImportSendResult SendCrossImportRows(const std::vector<CrossImportRow> &rows, CrossImportSendPorts &ports,
                                          CrossIdSource &ids, WholeCrossSender &sender);

// The sweep side of a "CB-S" cross: the sell side ('5' short, '2' sell)
// when the price is below the midpoint, else the buy side ('1'); 0 without
// a quote or for other codes.
char CrossSweepSide(const CrossImportRow &row, const std::string &code, const std::optional<CrossImportQuote> &quote);
// The extra items of a leg for the code and sweep side.
std::string CrossLegExtraItems(const std::string &code, char sweepSide, bool buyLeg, const std::string &sideText);

} // namespace qel
