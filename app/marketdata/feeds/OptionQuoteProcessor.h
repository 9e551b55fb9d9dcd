#pragma once
// The document's source of option, future, index and currency quotes. It
// owns a generation-4 manager and the store of option records its topics
// carry, connects the manager to the broker's quote machines (moving to the
// next machine when one stays unreachable), and hands every topic update to
// the securities collection, for which it is the option price feed. Beside
// quotes it keeps the option roots' underlyings (CUnderlyingSymbolLookup)
// and the exchange-traded funds the quote server lists under "ETFSYMBOLS".
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/marketdata/feeds/FeedProcessor.h"
#include "app/marketdata/securities/PriceFeed.h"
#include "app/marketdata/securities/Tarv4Records.h"
#include "app/marketdata/securities/UnderlyingSymbolLookup.h"
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "platform/core/Types.h"

namespace qel {

// What the option quote processor reads of the document.
class OptionQuoteHost {
public:
  virtual ~OptionQuoteHost() = default;
  // The non-empty quote machines in order: primary, backup, second backup.
  virtual std::vector<std::string> GetQuoteMachines() const = 0;
  // "OptionQuotePortNumber" of section "Router" (2460 unless set).
  virtual int GetOptionQuotePort() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetTraderId() const = 0;
  // A quote machine is left only after the first router message arrived.
  virtual bool HasFirstRouterMessage() const = 0;
  // Pairs working now (0 without a pair collection), and pausing them.
  virtual int CountActivePairs() const = 0;
  virtual void PauseAllPairs() = 0;
  // After a connect: the option point-and-click windows subscribe their
  // symbols again, the light ones refresh, open currency trade windows take
  // their quotes again and an open index quote watch is marked for refresh.
  virtual void RefreshOptionWindows() = 0;
};

// The option records by topic name; a record lives as long as the store.
class CTarv4Quotes {
public:
  explicit CTarv4Quotes(Tarv4UpdateCounter &counter);
  // The record of the name, made when new; null for an empty name.
  CTarv4Option *GetOrAddOption(const std::string &name);
  CTarv4Option *Find(const std::string &name) const;
  size_t Count() const { return m_records.size(); }
  // A number of the update counter taken at the store's making, so no other
  // store on the counter (the program's, for the processors) has it: a
  // reader that keeps pointers to the records tells by it that they are
  // still this store's.
  uint64_t Serial() const { return m_serial; }

private:
  Tarv4UpdateCounter &m_counter;
  uint64_t m_serial;
  // Hashed: an option chain's rebuild finds every series of its underlying.
  std::unordered_map<std::string, std::unique_ptr<CTarv4Option>> m_records;
};

class COptionFutureQuoteProcessor : public dov::ps4ApplicationMaster,
                                    public IPriceFeed,
                                    public CUnderlyingSymbolLookup {
public:
  static constexpr const char *kApplicationName = "OPTFUTQUOTE";

  // The host outlives the processor. `folder` holds the lookup's file (the
  // working folder when empty).
  explicit COptionFutureQuoteProcessor(OptionQuoteHost &host, const std::string &folder = {});
  ~COptionFutureQuoteProcessor() override;
  COptionFutureQuoteProcessor(const COptionFutureQuoteProcessor &) = delete;
  COptionFutureQuoteProcessor &operator=(const COptionFutureQuoteProcessor &) = delete;

  // ---- the generation-4 manager's owner ----
  dov::CTarv4Data *GetTopicData(const std::string &name) override;
  void OnTopicUpdate(dov::CTarv4Data *data) override;
  void OnSessionStateChange(dov::ps4Session *session) override;

  // ---- IPriceFeed ----
  unsigned Subscribe(const char *symbol, int kind, const char *client) override;
  unsigned SubscribeSecondFeed(const char *symbol, int kind, const char *client) override;
  unsigned Unsubscribe(const char *symbol, int kind, const char *client) override;
  bool IsConnected() override;
  void SetSecuritiesSink(ISecurities *sink) override;

  // ---- connecting ----
  // A connect runs only while armed; every connect disarms.
  void Arm() { m_feed.Arm(); }
  bool IsArmed() const { return m_feed.IsArmed(); }
  // Connects to the next machine of the document's list.
  void ConnectToPriceServer();
  void Connect(const std::string &host, int port, const std::string &user, const std::string &password,
               const std::string &branch, const std::string &trader);
  // Closes every upstream session.
  void CloseSessions();
  // Closes, arms and connects again; only after the first router message.
  void SwitchQuoteMachine();
  bool IsRetryWaiting();

  // A fund the quote server lists (case-sensitive).
  bool IsETFSymbol(const std::string &symbol) const { return m_etfs.count(symbol) > 0; }
  const std::map<std::string, std::string> &GetETFSymbols() const { return m_etfs; }

  dov::ps4Manager &Manager() { return m_manager; }
  CTarv4Quotes &Quotes() { return m_quotes; }
  // The record of a topic; null for one never asked for.
  const CTarv4Option *FindRecord(const std::string &name) const { return m_quotes.Find(name); }
  const std::string &GetQuoteMachine() const { return m_feed.GetMachine(); }
  ISecurities *GetSecuritiesSink() const { return m_securities; }

protected:
  void RequestSymbol(const std::string &base) override;

private:
  // After a connect: every option and currency subscription again, the
  // second feed's too.
  void SubscribeAgain();
  void LoadETFSymbols(const CTarv4Option &record, const std::string &symbol);
  void ApplyTopicUpdate(CTarv4Option &record);

  OptionQuoteHost &m_host;
  // The records outlive the manager's topics, which point at them.
  std::unique_ptr<Tarv4UpdateCounter> m_counter;
  CTarv4Quotes m_quotes;
  dov::ps4Manager m_manager;
  ISecurities *m_securities = nullptr;
  std::map<std::string, std::string> m_etfs;
  // The generation-4 sessions and the walk over the quote machines; refer
  // to m_manager, declared before them.
  std::unique_ptr<FeedSessions> m_sessions;
  FeedProcessor m_feed;
  // Whether the user was told of paused pairs.
  bool m_pairsPaused = false;
};

} // namespace qel
