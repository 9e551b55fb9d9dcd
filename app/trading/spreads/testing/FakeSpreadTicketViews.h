/*
 * Replaces each role the spread ticket depends on with an in-memory object, so a test can set
 * answers, run the ticket and read back what it asked or sent. Answers come from public fields and
 * from maps searched by key; a missing key gives the role's own kind of nothing, be it nullopt, an
 * empty string, zero or a default record. The fakes share no state, so a test that needs them to
 * agree must set each one.
 */
#pragma once
// Tests: the station as the spread ticket sees it, one fake per role, each
// set field by field and recording what the ticket asked of it.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/orders/transmission/SpreadCredit.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadTicketViews.h"

namespace qel {

// Quotes and model deltas by symbol, with a log of the delta questions.
class FakeSpreadQuotes : public SpreadQuoteView {
public:
  std::optional<SpreadLegQuote> FindLeg(const std::string &quoteSymbol) override {
    const auto found = legs.find(quoteSymbol);
    if (found == legs.end())
      return std::nullopt;
    return found->second;
  }
  // Underlyings are looked up in the same map as the legs, so a test files the underlying's quote
  // in legs under its own symbol.
  std::optional<SpreadLegQuote> FindUnderlying(const std::string &underlying) override { return FindLeg(underlying); }
  SpreadModelDelta OptionDelta(const std::string &quoteSymbol, const std::string &, double underlyingPrice, double,
                               char kind, double optionPrice) override {
    // Logged before the lookup, so questions about unlisted symbols are recorded too. The fields
    // follow the order of Asked, not that of the parameters.
    asked.push_back({quoteSymbol, kind, optionPrice, underlyingPrice});
    const auto found = deltas.find(quoteSymbol);
    // An unlisted symbol gives a usable record with delta 0. To play an unusable record, a test
    // has to file one in deltas.
    return found == deltas.end() ? SpreadModelDelta{.recordUsable = true, .delta = 0} : found->second;
  }

  struct Asked {
    std::string symbol;
    char kind = 0;
    double optionPrice = 0;
    double underlyingPrice = 0;
  };
  std::map<std::string, SpreadLegQuote> legs;
  std::map<std::string, SpreadModelDelta> deltas;
  std::vector<Asked> asked;
};

class FakeSpreadTicketStation : public SpreadTicketStation {
public:
  bool MayTradeOptions() const override { return mayTradeOptions; }
  // The account is ignored: picksBranch answers for every account.
  bool CanTradeAccount(const std::string &) const override { return picksBranch; }
  std::string GetBranch() const override { return branch; }
  std::string GetTraderId() const override { return trader; }
  std::string GetStationId() const override { return station; }
  std::string GetDefaultCustomer(const std::string &) override { return defaultCustomer; }
  void AddCustomerToLists(const std::string &account) override { listed.push_back(account); }

  bool mayTradeOptions = true;
  bool picksBranch = true;
  std::string branch = "ABC";
  std::string trader = "TR1";
  std::string station = "ST9";
  std::string defaultCustomer = "DEF1";
  std::vector<std::string> listed;
};

class FakeSpreadTicketChecks : public SpreadTicketChecks {
public:
  // The limit itself passes: with 10000, a quantity of 10000 is accepted and 10001 refused. The
  // question is logged in both cases.
  bool CheckShareLimit(int64_t quantity, const std::string &text) override {
    shareLimitAsked.push_back({quantity, text});
    return quantity <= shareLimit;
  }
  bool CheckAccountStopped(const std::string &account) override { return stopped.count(account) > 0; }
  // Has three outcomes: nullopt when noRecord is set, the filed facts for a listed account, and
  // default facts for any other. Nothing is added to customers.
  std::optional<SpreadCustomerFacts> FindOrAddKtwCustomer(const std::string &account) override {
    if (noRecord)
      return std::nullopt;
    const auto found = customers.find(account);
    return found == customers.end() ? SpreadCustomerFacts{} : found->second;
  }
  // An unlisted route resolves to an empty string. The second argument plays no part.
  std::string ResolveDestination(const std::string &route, const std::string &) override {
    const auto found = destinations.find(route);
    return found == destinations.end() ? std::string() : found->second;
  }
  // Works on the destination that ResolveDestination gives: route "CMS" resolves to "CMS" and
  // becomes "X25" here, while "QCC" resolves to "AUTOM" and passes unchanged.
  std::string TranslateCmsRoute(const std::string &destination) override {
    return destination == "CMS" ? "X25" : destination;
  }
  // One fixed rate that differs from 1, so a test can tell whether the conversion was applied: 100
  // CAD count as 75. Every other currency, even an unknown one, gets 1.
  double GetCurrencyRateToUsd(const std::string &currency) override { return currency == "CAD" ? 0.75 : 1; }

  int64_t shareLimit = 10000;
  std::vector<std::pair<int64_t, std::string>> shareLimitAsked;
  std::set<std::string> stopped;
  bool noRecord = false;
  std::map<std::string, SpreadCustomerFacts> customers;
  std::map<std::string, std::string> destinations{
      {"DEFAULT", "XISP"}, {"ISEN", "ISEN"}, {"ISENX", "ISENX"}, {"QCC", "AUTOM"}, {"CMS", "CMS"}};
};

class FakeSpreadCreditEngine : public SpreadTicketCreditEngine {
public:
  void FeedLegPrices(const std::string &quoteSymbol, bool) override { fed.push_back(quoteSymbol); }
  // With sideAnswer at 0 the side asked about comes back unchanged; any other value replaces the
  // side on every call.
  char CheckOrderCredit(const std::string &, const std::string &, char sideCode, int32_t) override {
    return sideAnswer ? sideAnswer : sideCode;
  }
  // An unlisted symbol gives nullopt, which is not the same answer as a listed symbol whose
  // quantities are zero.
  std::optional<OpenQuantities> FindOpenQuantities(const std::string &, const std::string &quoteSymbol) override {
    const auto found = open.find(quoteSymbol);
    if (found == open.end())
      return std::nullopt;
    return found->second;
  }
  // Only the symbol decides; 0 means that no choice is known for it.
  char GetAutoOpenClose(const std::string &, const std::string &, int32_t, const std::string &symbol) override {
    const auto found = autoOpenClose.find(symbol);
    return found == autoOpenClose.end() ? 0 : found->second;
  }

  std::vector<std::string> fed;
  char sideAnswer = 0;
  std::map<std::string, OpenQuantities> open;
  std::map<std::string, char> autoOpenClose;
};

// Records what the ticket sends, with separate switches for a failing spread element and for
// failing legs.
class FakeSpreadTicketSends : public SpreadTicketSends {
public:
  bool IsTarv6Available() override { return tarv6; }
  void ReportTarv6Down(const std::string &text) override { tarv6Reports.push_back(text); }
  // Kept as the text the outbox writes; one it would refuse does not go.
  bool SendNewSpread(const RouterNewSpread &spread) override {
    const std::optional<std::string> text = NewSpreadText(spread);
    // A spread is refused when the router is down or its text cannot be written; neither case
    // leaves an entry in sent.
    if (!routerUp || !text)
      return false;
    sent.push_back({spread.destination, *text});
    return true;
  }
  bool SendLegOrder(const SpreadLegSend &leg) override {
    // Counts down with each accepted leg. Set to 1, the first leg goes and the second is refused,
    // which plays a spread that breaks off half-way. routerUp has no effect on legs.
    if (legsAccepted == 0)
      return false;
    --legsAccepted;
    // Each leg is kept twice: here to show its place among all sends, and in legs with all its
    // fields.
    sent.push_back({leg.destination, leg.text});
    legs.push_back(leg);
    return true;
  }
  void AddCustomerChoice(const std::string &account) override { choices.push_back(account); }
  std::string GetUserLocates() override { return userLocates; }
  void SetUserLocates(const std::string &text) override { userLocates = text; }

  struct Sent {
    std::string destination;
    std::string text;
  };
  bool tarv6 = true;
  bool routerUp = true;
  int legsAccepted = 100;
  std::vector<std::string> tarv6Reports;
  std::vector<Sent> sent; // elements and legs, in the order they left
  std::vector<SpreadLegSend> legs;
  std::vector<std::string> choices;
  std::string userLocates;
};

class FakeSpreadIds : public SpreadIdSource {
public:
  // Hands out the ids from the front, each once. After the three default ids the answer is an
  // empty string, which a test can get at once by clearing ids.
  std::string MakeSpreadID() override {
    if (ids.empty())
      return {};
    std::string id = ids.front();
    ids.pop_front();
    return id;
  }
  std::deque<std::string> ids{"BAAA", "BAAB", "BAAC"};
};

// Gives one set verdict to every credit check and counts every trade as establishing.
class FakeSpreadLocalCredit : public SpreadLocalCredit {
public:
  int CheckCreditLimit(const std::string &, const dov::CreditCheckBatch &, std::string &,
                       std::string &detail) override {
    // Written whatever the verdict is, so the text alone does not tell a refusal.
    detail = "detail";
    return verdict;
  }
  bool IsEstablishingTrade(const std::string &, const std::string &, int64_t, const std::string &) override {
    return true;
  }
  int verdict = 1;
};

} // namespace qel
