#pragma once
// What the stock and option cross tickets ask of the station, one small role
// each; the frame answers them from the document's modules. Tests hand the
// fakes of testing/FakeCrossTicketViews.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace qel {

class ControlKitView;
class MasterOrder;
class NewOrderRequest;
class Security;
class SpreadLocalCredit;
struct NoticeArgs;

// The settings the tickets read (sections as the settings file keeps them).
struct CrossTicketSettings {
  std::string defaultCustomer{};       // "DefaultCustomer", "Input"
  std::string defaultOptionCustomer{}; // "DefaultOptionCustomer", "Input" (the default customer when empty)
  std::string optionOpenClose{};       // "OptionOpenClose", "Input"
  std::string firm = "DOV";            // "Firm", "Rir"
  bool defaultToLocated = false;       // "DefaultToLocated", "Input"
  bool confirmOrderTransmit = true;    // "ConfirmOrderTransmit", "Rir"
  bool leaveQuantityEnabled = false;   // "LeaveQuantityEnabledOnClickDown", "OrderListView"
  bool leavePriceEnabled = false;      // "LeavePriceEnabledOnClickDown", "OrderListView"
  int cbsxGiveUp = 0;                  // "CBSXGiveup", "CrossStockOrder"
};

// A route of the document's route maps: its name and its destination.
struct CrossRoute {
  std::string name{};
  std::string destination{};
};

// A security as the tickets read it.
struct CrossQuote {
  bool stock = false;
  double bid = 0;
  double ask = 0;
  double midpoint = 0;
  double last = 0;
  double netChange = 0;
  int tickDirection = 0;
  std::string quoteText{};
  bool shortSaleRestricted = false;
  bool paused = false; // either circuit-breaker flag
  int expiryDay = 0;   // an option's; 0 unknown
};

// A customer account's record.
struct CrossCustomer {
  char rule80a = 'A';
  std::string firm{}; // empty: the station's
  bool selfLocate = false;
};

// Who trades, and the settings and lists the tickets start from.
class CrossTicketStation {
public:
  virtual ~CrossTicketStation() = default;
  virtual CrossTicketSettings Settings() = 0;
  virtual std::string GetBranch() = 0;
  // With an empty account: whether the trader picks the branches.
  virtual bool CanTradeAccount(const std::string &account) = 0;
  virtual std::string TraderId() = 0;
  virtual std::string StationId() = 0;
  virtual bool MayTradeOptions() = 0;
  // The document's customer accounts, in its order.
  virtual std::vector<std::string> CustomerAccounts() = 0;
  // What the symbol box reads; null: none.
  virtual ControlKitView *ControlKit() = 0;
  // The main window's order bar: disabled while a ticket is open.
  virtual void EnableOrderBar(bool enable) = 0;
  // Writes "CBSXGiveup" back as it reads, so the key shows in the settings
  // file for whoever turns the give-up fields on.
  virtual void WriteBackCbsxGiveUp() = 0;
};

// Routes and securities.
class CrossTicketMarket {
public:
  virtual ~CrossTicketMarket() = default;
  virtual std::vector<CrossRoute> StockRoutes() = 0;
  virtual std::vector<CrossRoute> OptionRoutes() = 0;
  // Empty for an unknown route.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) = 0;
  // Found or added and subscribed under the requester; null when none can be.
  virtual Security *FindOrAddSecurity(const std::string &symbol, bool option, const std::string &requester) = 0;
  // The security at the index of the document's list (the quote change's
  // argument); null when out of range.
  virtual Security *SecurityAt(int64_t index) = 0;
  virtual CrossQuote QuoteOf(Security &security) = 0;
  virtual bool IsStockFeedConnected() = 0;
  virtual void SetCurrentSecurity(const std::string &symbol) = 0;
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
};

// Accounts and their checks.
class CrossTicketAccounts {
public:
  virtual ~CrossTicketAccounts() = default;
  // True when stopped; the document has reported it.
  virtual bool CheckAccountStopped(const std::string &account) = 0;
  virtual std::optional<CrossCustomer> FindOrAddCustomer(const std::string &account) = 0;
  // 'O' or 'C' when the account's positions decide an option leg; else 0.
  virtual char CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                      const std::string &symbol) = 0;
  virtual SpreadLocalCredit &LocalCredit() = 0;
};

// One leg as the send path takes it.
struct CrossLegSend {
  std::string destination{};
  std::string infoTime{};   // the QVR answers of this leg
  std::string infoSource{}; // (empty: none asked)
  // The leg's parent order; null: a plain new order.
  MasterOrder *parent = nullptr;
};

// The credit-server gate, the questions and the leg sends.
class CrossTicketSends {
public:
  virtual ~CrossTicketSends() = default;
  // The credit-limit session is up, or the branch is a house desk.
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down() = 0;
  virtual void SendNotice(const NoticeArgs &notice) = 0;
  // The QVR question (asked only for the QVR branch); false: declined.
  virtual bool AskQvrInformation(NewOrderRequest &request, std::string &source, std::string &time) = 0;
  // One leg through the document's send path (a parent's child send when
  // it has one); false when it did not go.
  virtual bool SendLeg(NewOrderRequest &request, const CrossLegSend &leg) = 0;
  // The option symbol entry, modal over the owner; nullopt when cancelled.
  virtual std::optional<std::string> AskOptionSymbol(plat::WindowId owner) = 0;
};

} // namespace qel
