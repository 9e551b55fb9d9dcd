#pragma once
// The credit quote client: owner of the credit-limit session's manager. The
// manager asks it for the record of each topic (the engine's server account
// records), tells it of topic updates and session state, hands it the
// prices and reference data the server sends without a topic, and calls its
// timer once a second. The send path stores what it knows of an order's
// symbol here before each check, and the credit rules read it back.
//
// It also judges whether the server is alive: the server's clock topic
// "NYCTIME" ticks every second; the link is live while the session is
// connected and the clock has moved within the last 15 seconds, and after
// 30 silent seconds the connection is closed once so that the loop
// reconnects.
//
// Threads: the manager's callbacks, the timer, construction and destruction
// run on the credit worker thread; readers and the send path's writers run
// on the user-interface thread. Each container has its own lock and no
// operation holds two of them; the flags are atomics.
#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "libdov/credit/CreditEngineServices.h"
#include "libdov/credit/CreditLockRank.h"
#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Types.h"

namespace dov {

class CCreditLimitCheck;

// New York market open reached (the first time it is 9:30 or later) and,
// after that, market close reached (the first time the hour is 16 or
// later). Neither is cleared again.
class CreditMarketFlags {
public:
  // Moves the flags on for a New York time of day.
  void Update(int hour, int minute);
  bool IsOpen() const { return m_open.load(); }
  bool IsClosed() const { return m_closed.load(); }

private:
  std::atomic<bool> m_open{false};
  std::atomic<bool> m_closed{false};
};

// Parts of a credit symbol text ("_" already read as a blank).
struct CreditSymbolParts {
  bool option = false;
  bool call = false;
  std::string root;  // the text before " CALL " or " PUT "
  double strike = 0; // 0 when the text has none
};
CreditSymbolParts ParseCreditSymbol(std::string_view symbol);

class CQuoteCli6 final : public CreditQuoteClient, public ps6ApplicationMaster {
public:
  struct Options {
    CreditMarketFlags *market = nullptr; // the client's own flags when null
    CreditLogonConstants constants = GetCreditLogonConstants();
    uint32_t key_word_b = MakeDateKeyWordNow();
    // Seconds of clock silence that end liveness, and that close the link.
    int stale_after_seconds = 15;
    int reconnect_after_seconds = 30;
  };

  // Gets the clock record from the engine and asks the server for it.
  explicit CQuoteCli6(CCreditLimitCheck &engine);
  CQuoteCli6(CCreditLimitCheck &engine, Options options);
  ~CQuoteCli6() override;
  CQuoteCli6(const CQuoteCli6 &) = delete;
  CQuoteCli6 &operator=(const CQuoteCli6 &) = delete;

  // ---- the manager's owner (worker thread) -----------------------------------
  CTarv6Data *GetTopicData(const std::string &name) override;
  void OnTopicUpdate(CTarv6Data *data) override;
  void OnSessionStateChange(ps6Session *session) override;
  void OnTimer() override;
  void OnNumberValueA(std::string name, double number) override { SetStockPrice(name, number); }
  void OnNumberValueB(std::string name, double number) override { SetOptionPrice(name, number); }
  void OnTextValueA(std::string name, std::string text) override { SetUnderlyingSymbol(name, text); }
  void OnNumberValueC(std::string name, double number) override { SetMultiplier(name, number); }
  void OnNumberValueD(std::string name, double number) override { SetVolatility(name, number); }
  void OnNumberValueE(std::string name, double number) override { SetCurrencyRate(name, number); }
  void OnTextValueB(std::string name, std::string text) override { SetSymbolText(name, text); }
  void OnNumberValueF(std::string name, double number) override { SetDeliverableRatio(name, number); }
  void OnSetChange(char operation, std::string text) override { UpdateIpoSymbols(operation, text); }
  void OnMapChange(char operation, std::string key, std::string value) override {
    UpdateClosingOnlySeries(operation, key, value);
  }

  // ---- the server's values (each overwrites; zero and negative kept) ---------
  void SetStockPrice(std::string_view symbol, double price);
  void SetOptionPrice(std::string_view symbol, double price);
  void SetUnderlyingSymbol(std::string_view root, std::string_view underlying);
  void SetMultiplier(std::string_view symbol, double multiplier);
  void SetVolatility(std::string_view symbol, double volatility) override;
  // A "XXX CURRENCY" rate is also kept under its three-letter code.
  void SetCurrencyRate(std::string_view symbol, double rate);
  void SetSymbolText(std::string_view symbol, std::string_view text);
  void SetDeliverableRatio(std::string_view root, double ratio);
  // 'A' adds, 'R' removes the upper-cased symbol; other actions do nothing.
  void UpdateIpoSymbols(char action, std::string_view symbol);
  void UpdateClosingOnlySeries(char action, std::string_view symbol, std::string_view text);

  // ---- the station's side ---------------------------------------------------------
  void SetLastPrice(std::string_view symbol, double price) override;
  void SetSymbolTerms(std::string_view root, std::string_view underlying, double multiplier, double ratio) override;

  // ---- readers (any thread) ----------------------------------------------------------
  // The root itself when it maps to nothing.
  std::string GetUnderlyingSymbol(std::string_view root);
  double GetMultiplier(std::string_view root);            // 100 when unknown
  double GetDeliverableRatio(std::string_view root);      // 1 when unknown
  double GetVolatility(std::string_view symbol) override; // 0 when unknown
  double GetCurrencyRate(std::string_view symbol);        // 0 when unknown
  std::string GetSymbolText(std::string_view symbol);
  bool GetOptionTerms(std::string_view root, std::string &underlying, double &multiplier, double &ratio);
  // An option without a price of its own costs its intrinsic value plus a
  // dollar (a dollar when out of the money).
  double GetPriceEstimate(std::string_view symbol) override;
  // The same without the dollar, with the deliverable ratio applied.
  double GetIntrinsicValue(std::string_view symbol);
  bool IsIpoSymbol(std::string_view symbol) override;
  bool IsClosingOnlySeries(std::string_view symbol) override;

  // What position records ask when they are made.
  double GetPrice(std::string_view symbol) override { return GetIntrinsicValue(symbol); }
  bool GetOptionRoot(std::string_view root, std::string &underlying, double &multiplier, double &ratio) override {
    return GetOptionTerms(root, underlying, multiplier, ratio);
  }

  // ---- liveness and the session ------------------------------------------------------
  bool IsLive() const override { return m_live.load(); }
  bool IsSessionConnected() const { return m_connected.load(); }
  bool KeepUnknownAccountsOut() const override { return m_keepUnknownOut.load(); }
  void SetKeepUnknownAccountsOut(bool on) override { m_keepUnknownOut.store(on); }
  bool IsMarketOpen() const override { return m_market->IsOpen(); }
  bool IsMarketClosed() const override { return m_market->IsClosed(); }
  void RequestAccountTopic(const std::string &name) override;
  ps6Manager *GetManager() override { return &m_manager; }
  void SetSession(ps6Publisher *session) override { m_session.store(session); }
  std::string GetSessionName() const;
  bool IsReconnectRequested() const { return m_reconnectRequested.load(); }

  struct ClockStatistics {
    uint32_t changes = 0;
    uint32_t silent_seconds = 0;
    uint32_t longest_silence = 0;
  };
  ClockStatistics GetClockStatistics() const;
  // Timer calls so far (the worker's once-a-second tick).
  uint32_t GetTimerTicks() const { return m_timerTicks.load(); }

private:
  using Prices = std::map<std::string, double, std::less<>>;
  using Texts = std::map<std::string, std::string, std::less<>>;
  using Symbols = std::set<std::string, std::less<>>;

  double Read(Prices &map, CreditRankedLock &lock, std::string_view key, double missing);
  void Write(Prices &map, CreditRankedLock &lock, std::string_view key, double value);
  void UpdateSet(Symbols &set, CreditRankedLock &lock, char action, std::string_view symbol);
  bool InSet(Symbols &set, CreditRankedLock &lock, std::string_view symbol);
  void UpdateMarketFlags();

  CCreditLimitCheck &m_engine;
  // The market flags belong to the credit processor whose worker runs the
  // client; a client made without any keeps its own.
  CreditMarketFlags m_ownMarket;
  CreditMarketFlags *m_market;
  int m_staleAfter;
  int m_reconnectAfter;
  CTarv6Account *m_clock = nullptr;
  std::atomic<bool> m_connected{false};
  std::atomic<bool> m_keepUnknownOut{true};
  std::atomic<bool> m_reconnectRequested{false};
  std::atomic<bool> m_live{false};
  // Worker thread only, but read by the statistics from any thread.
  std::atomic<uint32_t> m_lastClock{0};
  std::atomic<uint32_t> m_clockChanges{0};
  std::atomic<uint32_t> m_timerTicks{0};
  std::atomic<uint32_t> m_silentSeconds{0};
  std::atomic<uint32_t> m_longestSilence{0};
  mutable CreditRankedLock m_sessionNameLock{CreditLockRank::Innermost};
  std::string m_sessionName;
  std::atomic<ps6Publisher *> m_session{nullptr};

  Prices m_stockPrices, m_optionPrices, m_currencyRates, m_volatilities, m_multipliers, m_ratios;
  Texts m_underlyings, m_symbolTexts;
  Symbols m_ipoSymbols, m_closingOnly;
  // One lock per container, taken alone (the innermost rank forbids a
  // second one of the same rank).
  CreditRankedLock m_stockLock{CreditLockRank::Innermost};
  CreditRankedLock m_optionLock{CreditLockRank::Innermost};
  CreditRankedLock m_currencyLock{CreditLockRank::Innermost};
  CreditRankedLock m_volatilityLock{CreditLockRank::Innermost};
  CreditRankedLock m_multiplierLock{CreditLockRank::Innermost};
  CreditRankedLock m_ratioLock{CreditLockRank::Innermost};
  CreditRankedLock m_underlyingLock{CreditLockRank::Innermost};
  CreditRankedLock m_textLock{CreditLockRank::Innermost};
  CreditRankedLock m_ipoLock{CreditLockRank::Innermost};
  CreditRankedLock m_closingLock{CreditLockRank::Innermost};

  // Declared last so that it goes first: its sessions and topics call back
  // into the members above while they close.
  ps6Manager m_manager;
};

// The quote client of the engine a credit processor runs, for the send path
// and the position records; the processor hands its engine (null while none
// runs: each then does nothing, or gives 0).
void CreditCheckSetLastPrice(CCreditLimitCheck *engine, std::string_view symbol, double price);
void CreditCheckSetSymbolPrices(CCreditLimitCheck *engine, std::string_view root, std::string_view underlying,
                                double multiplier, double ratio);
void CreditCheckSetReferencePrice(CCreditLimitCheck *engine, std::string_view symbol, double volatility);
double CreditCheckGetIntrinsicValue(CCreditLimitCheck *engine, std::string_view symbol);
double CreditCheckGetVolatility(CCreditLimitCheck *engine, std::string_view symbol);

} // namespace dov
