#pragma once
// What the document lends the pairs, over the parts its modules offer: the
// station's identity and start-up mode, the trader's branches and rights,
// the base currency and the currency rates, the securities of the stock feed
// and the currency quotes of the option feed, the customer records and the
// per-symbol accounts, the easy-to-borrow figures, the send path with its
// limit checks, the cancel and the blotter's price change, the route
// destinations, the notices, the user's boxes, the loop and the New York
// clock, and the settings file. Each part may be missing (a module not in
// the build): the answer is then "none", and nothing is sent.
// User-interface thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/tools/pairs/IniPairSettings.h"
#include "app/tools/pairs/PairServices.h"

namespace qel {

class AccountChecks;
class ApplierRole;
class BaseCurrencyPairsSlot;
class BranchOwnership;
class CreditSessionLink;
class FoundationHost;
class ModuleContext;
class OrderRepricer;
class OrderCommands;
class QuoteSources;
class RouterRole;
class SendRole;
class StationAppliers;
class StationFactsRole;
class StationListsRole;
class SymbolAccounts;
struct TraderRights;

class DocumentPairHost final : public PairHost {
public:
  // The modules it reads, found in the context (each may be null).
  struct Parts {
    FoundationHost *foundation = nullptr;
    StationFactsRole *station = nullptr;
    StationListsRole *stationLists = nullptr;
    SendRole *send = nullptr;
    ApplierRole *appliers = nullptr;
    StationAppliers *stationAppliers = nullptr;
    AccountChecks *checks = nullptr;
    OrderCommands *commands = nullptr;
    TraderRights *rights = nullptr;
    BranchOwnership *branches = nullptr;
    RouterRole *router = nullptr;
    QuoteSources *quotes = nullptr;
    OrderRepricer *repricer = nullptr;
    BaseCurrencyPairsSlot *baseCurrency = nullptr;
    SymbolAccounts *symbolAccounts = nullptr;
    CreditSessionLink *credit = nullptr;
  };
  static Parts FindParts(ModuleContext &context);

  explicit DocumentPairHost(Parts parts);
  ~DocumentPairHost() override;
  DocumentPairHost(const DocumentPairHost &) = delete;
  DocumentPairHost &operator=(const DocumentPairHost &) = delete;

  // --- the station
  std::string GetStationId() const override;
  std::string GetTraderId() const override;
  std::string GetFirm() const override;
  bool IsStartupMode() const override;
  bool IsMyBranch(const std::string &branch) const override;
  bool CanTradeAccount(const std::string &account) const override;

  // --- currencies
  std::string GetDocSharedText() const override;
  int GetForeignExchangePairMode() const override;
  bool IsKnownFxPair(const std::string &currency) const override;
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) const override;
  const PairFxQuoteRecord *FindFxQuoteRecord(const Security &security) override;

  // --- securities
  Security *FindOrAddSecurity(const std::string &symbol, const std::string &subscriber, int kind) override;

  // --- customers and positions
  std::optional<PairCustomer> FindKtwCustomer(const std::string &account) override;
  std::optional<PairCustomer> FindOrAddKtwCustomer(const std::string &account) override;
  void AddCustomerChoice(const std::string &account) override;
  std::optional<std::string> FindSymbolAccount(const std::string &symbol) override;
  // 'C' when the order reduces or reverses the account's position of the
  // option in the client credit engine, 'O' when it opens or adds to one; 0
  // without a credit session, for an account the engine does not know or
  // that carries no positions there, and for a side word or quantity that
  // makes no order: the leg then takes its own open/close mark.
  char GetPositionEffect(const std::string &account, const std::string &side, int32_t quantity,
                         const std::string &symbol) override;
  std::string GetOrderCapacityCode(const std::string &account, const std::string &side) override;
  std::optional<PairEasyToBorrow> FindEasyToBorrow(const std::string &symbol) override;

  // --- sending, limits and cancels
  int SendMessageToRouter(const SendRequest &request) override;
  bool CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side, const std::string &symbol,
                       const std::string &priceText, const std::string &route) override;
  bool CheckDollarLimits(double amount, const std::string &side, int32_t quantity, const std::string &symbol,
                         const std::string &priceText, const std::string &customer) override;
  void CancelOrder(PairOrderView &order) override;
  bool ChangeOrderPrice(PairOrderView &order, const std::string &priceText) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                 bool pairFlag) override;
  std::string MakeTodayOrderKey(const std::string &textA, const std::string &textB) override;
  std::string GetOptionRootSymbol(const Security &security) override;
  std::string GetOptionRouteValue(const std::string &route) override;
  void SendNotice(const NoticeArgs &notice) override;

  // --- the user
  int MessageBox(const std::string &text, const std::string &caption, uint32_t kind) override;
  void ErrBox(const std::string &text, const std::string &title) override;
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override;

  // --- the clock
  plat::FileTime GetUtcFileTime() const override;
  plat::FileTime GetNewYorkTimeAsFileTime() const override;
  bool IsBeforeMarketOpen() const override;
  bool IsDuringMarketHours() const override;
  bool IsAfterMarketClose() const override;
  plat::SystemTime GetLocalTime() const override;

  // --- settings
  PairSettingsStore &GetSettings() override { return m_settings; }

private:
  class FxQuoteRecord;

  Parts m_parts;
  IniPairSettings m_settings;
  // One record per currency security asked for, kept for the run: a pair
  // holds on to the one it was given.
  std::map<std::string, std::unique_ptr<FxQuoteRecord>> m_fxRecords;
};

} // namespace qel
