/*
 * Serves the pairs from the document's modules: station facts, currency rates, securities,
 * customers, limits, sending, boxes and clocks. FindParts looks the modules up, and the
 * constructor stores what it found. A part may be absent, so the methods that use one test it and
 * otherwise give a neutral answer: empty text, 0, false, null or nothing. For the limit checks and
 * trading rights that answer is a no. Order views come back from the pairs and are turned into the
 * document's own orders before a cancel or a price change.
 */
#include "app/tools/pairs/DocumentPairHost.h"

#include <limits>

#include "app/foundation/BaseCurrencyPairs.h"
#include "app/foundation/BranchOwnership.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/SymbolAccounts.h"
#include "app/foundation/TraderRights.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderRepricer.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditSessionLink.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kPairHostSource = "DocumentPairHost.cpp";
// The dealer whose currency quotes the pairs read in currency-pair mode 2.
constexpr const char *kPairFxDealer = "BMO";
// The option feed's record fields the currency quote takes: the dealer
// entry's bid and ask, and the record's own last price and value date.
constexpr int kDealerBidTag = 4;
constexpr int kDealerAskTag = 3;
constexpr int kRecordLastTag = 111;
constexpr int kRecordValueDateTag = 127;

// A capacity of '*' is repeated in kind, and any other leaves kind at 0, so a caller can test for
// it there.
PairCustomer ToPairCustomer(const CustomerRecord &record) {
  return PairCustomer{.account = record.account,
                      .firm = record.clearingFirm,
                      .accountIdCode = record.capacity,
                      .kind = record.capacity == '*' ? '*' : '\0'};
}

// The order behind a pair's view; null for a view the document did not
// make.
DotOrder *OrderOf(PairOrderView &view) {
  // The pointer form of the cast gives null for a foreign view, where a reference cast would
  // throw.
  auto *own = dynamic_cast<DotOrderPairView *>(&view);
  return own ? &own->Order() : nullptr;
}

} // namespace

// The "BMO" quote of a currency security as the option feed keeps it. It
// finds the feed's record at each read: the option processor is made at
// initialisation and may go before the pairs do.
class DocumentPairHost::FxQuoteRecord final : public PairFxQuoteRecord {
public:
  // Keeps the key and not the record, so a read after the feed has dropped or replaced the record
  // does not follow a stale pointer.
  FxQuoteRecord(QuoteSources *quotes, std::string key) : m_quotes(quotes), m_key(std::move(key)) {}

  double GetBid() const override {
    const CTarv4OptionData *dealer = Dealer();
    return dealer ? dealer->GetNumber(kDealerBidTag) : 0;
  }
  double GetAsk() const override {
    const CTarv4OptionData *dealer = Dealer();
    return dealer ? dealer->GetNumber(kDealerAskTag) : 0;
  }
  double GetLast() const override {
    // The last price lies in the record itself, but is given only with a dealer entry present, so
    // a record without that entry reads as 0 throughout.
    const CTarv4Option *record = Dealer() ? Record() : nullptr;
    return record ? record->GetNumber(kRecordLastTag) : 0;
  }
  int64_t GetSettlementDate() const override {
    const CTarv4Option *record = Dealer() ? Record() : nullptr;
    return record ? static_cast<int64_t>(record->GetUnsigned(kRecordValueDateTag)) : 0;
  }

  // Null while there is no processor or no record for the key; Dealer and the getters pass this on
  // as null or 0.
  const CTarv4Option *Record() const {
    COptionFutureQuoteProcessor *option = m_quotes ? m_quotes->Option() : nullptr;
    return option ? option->Quotes().Find(m_key) : nullptr;
  }
  const CTarv4OptionData *Dealer() const {
    const CTarv4Option *record = Record();
    return record ? record->Options().Find(kPairFxDealer) : nullptr;
  }

private:
  // Not owned: the quote sources must live as long as the records that read them.
  QuoteSources *m_quotes;
  std::string m_key;
};

// One role can fill two parts: StationRole serves both the settings and the choice lists.
DocumentPairHost::Parts DocumentPairHost::FindParts(ModuleContext &context) {
  return Parts{.foundation = context.Find<FoundationHost>(),
               .station = context.Find<StationRole>(),
               .stationLists = context.Find<StationRole>(),
               .send = context.Find<SendRole>(),
               .appliers = context.Find<ApplierRole>(),
               .stationAppliers = context.Find<StationAppliers>(),
               .checks = context.Find<AccountChecks>(),
               .commands = context.Find<OrderCommands>(),
               .rights = context.Find<TraderRights>(),
               .branches = context.Find<BranchOwnership>(),
               .router = context.Find<RouterRole>(),
               .quotes = context.Find<QuoteSources>(),
               .repricer = context.Find<OrderRepricer>(),
               .baseCurrency = context.Find<BaseCurrencyPairsSlot>(),
               .symbolAccounts = context.Find<SymbolAccounts>(),
               .credit = context.Find<CreditSessionLink>()};
}

DocumentPairHost::DocumentPairHost(Parts parts) : m_parts(parts) {}

DocumentPairHost::~DocumentPairHost() = default;

// --- the station

std::string DocumentPairHost::GetStationId() const {
  return m_parts.foundation ? m_parts.foundation->GetStationId() : std::string();
}

std::string DocumentPairHost::GetTraderId() const {
  return m_parts.foundation ? m_parts.foundation->GetTraderName() : std::string();
}

std::string DocumentPairHost::GetFirm() const {
  return m_parts.station ? m_parts.station->Settings().firm : std::string();
}

// With no router the station counts as past its startup.
bool DocumentPairHost::IsStartupMode() const { return m_parts.router && m_parts.router->IsStartupMode(); }

// Without the ownership module no branch is the station's own.
bool DocumentPairHost::IsMyBranch(const std::string &branch) const {
  return m_parts.branches && m_parts.branches->IsMyBranch(branch);
}

// Without the rights module no account may be traded.
bool DocumentPairHost::CanTradeAccount(const std::string &account) const {
  return m_parts.rights && m_parts.rights->CanTradeAccount(account);
}

// --- currencies

std::string DocumentPairHost::GetDocSharedText() const {
  return m_parts.baseCurrency ? m_parts.baseCurrency->Get() : std::string();
}

// Falls back to the mode of a default-made DocumentSettings, so the default is kept in one place.
int DocumentPairHost::GetForeignExchangePairMode() const {
  return m_parts.station ? m_parts.station->Settings().foreignExchangePair : DocumentSettings{}.foreignExchangePair;
}

bool DocumentPairHost::IsKnownFxPair(const std::string &currency) const {
  return m_parts.foundation && m_parts.foundation->IsKnownFxPair(currency);
}

// With no send path to ask, the rate is 0, so test for that before dividing.
double DocumentPairHost::GetCurrencyConversionRate(const std::string &from, const std::string &to) const {
  return m_parts.send ? m_parts.send->Host().GetCurrencyConversionRate(from, to) : 0;
}

// Hands out the same record for a symbol at each call once one was made. The map owns it, so the
// pair may hold the pointer while the entry stays. If the feed loses its quote later, the record
// is still returned and reads as 0.
const PairFxQuoteRecord *DocumentPairHost::FindFxQuoteRecord(const Security &security) {
  const std::string key = security.GetSymbol();
  auto found = m_fxRecords.find(key);
  if (found == m_fxRecords.end()) {
    FxQuoteRecord probe(m_parts.quotes, key);
    // Only a record the feed holds now is handed out; the pair asks again
    // while there is none.
    if (!probe.Dealer())
      return nullptr;
    // The map holds pointers, so entries added later do not move this record.
    found = m_fxRecords.emplace(key, std::make_unique<FxQuoteRecord>(m_parts.quotes, key)).first;
  }
  return found->second.get();
}

// --- securities

Security *DocumentPairHost::FindOrAddSecurity(const std::string &symbol, const std::string &subscriber, int kind) {
  Securities *securities = m_parts.station ? m_parts.station->GetSecurities() : nullptr;
  // An empty symbol is turned away before FindOrAdd, which might otherwise enter it.
  if (!securities || symbol.empty())
    return nullptr;
  return securities->FindOrAdd(symbol, subscriber.c_str(), kind, false);
}

// --- customers and positions

std::optional<PairCustomer> DocumentPairHost::FindKtwCustomer(const std::string &account) {
  // A plain lookup: an unknown account gives nothing and, unlike the next method, asks for no new
  // customer.
  const CustomerRecord *record = m_parts.appliers ? m_parts.appliers->FindKtwCustomer(account) : nullptr;
  return record ? std::optional<PairCustomer>(ToPairCustomer(*record)) : std::nullopt;
}

std::optional<PairCustomer> DocumentPairHost::FindOrAddKtwCustomer(const std::string &account) {
  // An empty account must not become a customer.
  if (account.empty())
    return std::nullopt;
  const CustomerRecord *record = m_parts.appliers ? m_parts.appliers->FindOrAddKtwCustomer(account) : nullptr;
  return record ? std::optional<PairCustomer>(ToPairCustomer(*record)) : std::nullopt;
}

void DocumentPairHost::AddCustomerChoice(const std::string &account) {
  if (m_parts.stationLists && !account.empty())
    m_parts.stationLists->AddCustomerChoice(account, false);
}

std::optional<std::string> DocumentPairHost::FindSymbolAccount(const std::string &symbol) {
  return m_parts.symbolAccounts ? m_parts.symbolAccounts->FindSymbolAccount(symbol) : std::nullopt;
}

// Asks the credit session whether the order opens or closes the account's position: 'O' or 'C'
// comes back as it is, any other answer as 0. A side without a code or a quantity of 0 is logged
// and not asked.
char DocumentPairHost::GetPositionEffect(const std::string &account, const std::string &side, int32_t quantity,
                                         const std::string &symbol) {
  if (!m_parts.credit)
    return 0;
  // The engine counts every side but a buy as a sale: a side word it does
  // not know, or no quantity, would mark the leg from a made-up order.
  if (GetFixSideCodeBasic(side.c_str()) == 0 || quantity <= 0) {
    BugOutLog(1, kPairHostSource, __LINE__, "GetPositionEffect(%s, %s, %d, %s) no order to mark", account.c_str(),
              side.c_str(), quantity, symbol.c_str());
    return 0;
  }
  // The session's answer for one order is the engine's open/close mark of
  // the account's position; anything else marks nothing.
  const int effect = m_parts.credit->CheckClientCreditLimit(account, side, quantity, symbol);
  return effect == 'O' || effect == 'C' ? static_cast<char>(effect) : 0;
}

std::string DocumentPairHost::GetOrderCapacityCode(const std::string &account, const std::string &side) {
  const CustomerRecord *record = m_parts.appliers ? m_parts.appliers->FindKtwCustomer(account) : nullptr;
  // The qualifier is needed: inside the class the plain name finds this method and hides the free
  // function. The record may be null here and is passed on so.
  return qel::GetOrderCapacityCode(record, side, 0, {});
}

// Nothing returned means no usable figure for the symbol, which differs from a listed quantity of
// 0.
std::optional<PairEasyToBorrow> DocumentPairHost::FindEasyToBorrow(const std::string &symbol) {
  if (!m_parts.send)
    return std::nullopt;
  const TransmissionHost &host = m_parts.send->Host();
  const std::optional<int64_t> quantity = host.GetEasyToBorrowQuantity(symbol);
  if (!quantity)
    return std::nullopt;
  const int64_t sent = host.GetShortQuantitySent(symbol);
  // What was sent short is counted in 32 bits by the pairs; a sum past that
  // gives no locate from the easy-to-borrow list.
  if (sent < 0 || sent > std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kPairHostSource, __LINE__, "FindEasyToBorrow(%s) the short quantity sent %lld is past the range",
              symbol.c_str(), static_cast<long long>(sent));
    return std::nullopt;
  }
  return PairEasyToBorrow{.quantity = *quantity, .quantitySent = static_cast<int32_t>(sent)};
}

// --- sending, limits and cancels

int DocumentPairHost::SendMessageToRouter(const SendRequest &request) {
  if (!m_parts.send) {
    BugOutLog(1, kPairHostSource, __LINE__, "SendMessageToRouter() no send path; %s not sent", request.symbol.c_str());
    return 0;
  }
  return m_parts.send->Transmission().SendMessageToRouter(request);
}

bool DocumentPairHost::CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side,
                                       const std::string &symbol, const std::string &priceText,
                                       const std::string &route) {
  // Without the checks the result is false and overridden stays as the caller set it, so a missing
  // module does not read as a passed check.
  return m_parts.checks &&
         m_parts.checks->CheckShareLimit(quantity, overridden, side, symbol, priceText, route, {}, false);
}

bool DocumentPairHost::CheckDollarLimits(double amount, const std::string &side, int32_t quantity,
                                         const std::string &symbol, const std::string &priceText,
                                         const std::string &customer) {
  return m_parts.checks &&
         m_parts.checks->CheckDollarLimits(amount, side, quantity, symbol, priceText, {}, false, customer);
}

void DocumentPairHost::CancelOrder(PairOrderView &view) {
  DotOrder *order = OrderOf(view);
  // A cancel that cannot be made is logged, since the pair gets no result from this method.
  if (!order || !m_parts.commands) {
    BugOutLog(1, kPairHostSource, __LINE__, "CancelOrder() no order or no order commands; nothing cancelled");
    return;
  }
  m_parts.commands->CancelOrder(order, false);
}

bool DocumentPairHost::ChangeOrderPrice(PairOrderView &view, const std::string &priceText) {
  DotOrder *order = OrderOf(view);
  // The tests run left to right, so the order is dereferenced only once it is known not to be
  // null. A false covers a foreign view, no repricer and a failed change alike.
  return order && m_parts.repricer && m_parts.repricer->ChangeOrderPrice(*order, priceText);
}

std::string DocumentPairHost::ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                                 bool pairFlag) {
  if (!m_parts.appliers)
    return {};
  return m_parts.appliers->Appliers().Destinations().ResolveDestination(route, symbol,
                                                                        {.option = option, .pair = pairFlag});
}

std::string DocumentPairHost::MakeTodayOrderKey(const std::string &textA, const std::string &textB) {
  // The alphabet is set up afresh at each call, so the host keeps nothing between two keys.
  char alphabet[36];
  dov::InitOrderKeyAlphabet(alphabet);
  return dov::MakeTodayOrderKey(alphabet, textA, textB);
}

std::string DocumentPairHost::GetOptionRootSymbol(const Security &security) {
  const std::string key = security.GetSymbol();
  // The root is the part before the first underscore: IBM_CALL_19JAN18_150 gives IBM. A key
  // without one, such as MSFT, gives an empty text.
  const size_t cut = key.find('_');
  return cut == std::string::npos ? std::string() : key.substr(0, cut);
}

std::string DocumentPairHost::GetOptionRouteValue(const std::string &route) { return GetOptionRouteIniValue(route); }

void DocumentPairHost::SendNotice(const NoticeArgs &notice) {
  if (m_parts.stationAppliers)
    m_parts.stationAppliers->SendNotice(notice);
}

// --- the user

int DocumentPairHost::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  // Returns the user's answer, so the caller has to wait for it, unlike with ErrBox.
  return plat::ShowMessageBox(0, text, caption, kind);
}

void DocumentPairHost::ErrBox(const std::string &text, const std::string &title) {
  // Logged before the notifier is looked for, so the text survives where no box can be shown.
  BugOutLog(4, kPairHostSource, __LINE__, "ErrBox Title[%s]message:%s", title.c_str(), text.c_str());
  UserNotifier *notifier = m_parts.station ? m_parts.station->Notifier() : nullptr;
  if (notifier)
    notifier->ShowModelessBox(text, title, plat::kMbOk | plat::kMbIconError);
}

bool DocumentPairHost::PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  plat::MessageLoop *loop = plat::GetLoop();
  // False when there is no loop or the post fails; the pair then logs it and goes on to the next
  // window.
  return loop && loop->PostMessage(window, message, wparam, lparam);
}

// --- the clock

plat::FileTime DocumentPairHost::GetUtcFileTime() const { return dov::GetUtcFileTime(); }
plat::FileTime DocumentPairHost::GetNewYorkTimeAsFileTime() const { return dov::GetNewYorkTimeAsFileTime(); }
bool DocumentPairHost::IsBeforeMarketOpen() const { return dov::IsBeforeMarketOpen(); }
bool DocumentPairHost::IsDuringMarketHours() const { return dov::IsDuringMarketHours(); }
bool DocumentPairHost::IsAfterMarketClose() const { return dov::IsAfterMarketClose(); }

// The station's own clock, not New York time as in GetNewYorkTimeAsFileTime.
plat::SystemTime DocumentPairHost::GetLocalTime() const {
  plat::SystemTime now{};
  // Qualified, because the plain name would find this method, which takes no argument.
  plat::GetLocalTime(now);
  return now;
}

} // namespace qel
