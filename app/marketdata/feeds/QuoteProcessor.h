#pragma once
// The document's one source of stock quotes. It owns a generation-3 manager
// and the store of stock quote records its topics carry, connects the
// manager to the broker's quote machines (moving to the next machine when
// one stays unreachable), subscribes symbols with masks built from the
// user's quote entitlements, and hands every topic update to the securities
// collection, which tells the listening windows. To the collection it is the
// stock price feed. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/feeds/FeedProcessor.h"
#include "app/marketdata/feeds/QuoteGateway.h"
#include "app/marketdata/securities/PriceFeed.h"
#include "libdov/pubsub/common/PriceTierTable.h"
#include "libdov/pubsub/common/Tarv3Records.h"
#include "libdov/pubsub/ps3/Ps3Manager.h"
#include "platform/core/Types.h"

namespace qel {

class QuoteEntitlements;

// What the stock quote processor reads of the document.
class StockQuoteHost {
public:
  virtual ~StockQuoteHost() = default;
  // The non-empty quote machines in order: primary, backup, second backup.
  virtual std::vector<std::string> GetQuoteMachines() const = 0;
  virtual int GetStockQuotePort() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetTraderId() const = 0;
  virtual const QuoteEntitlements &GetQuoteEntitlements() const = 0;
  // Session reports are ignored until the first router message arrived.
  virtual bool HasFirstRouterMessage() const = 0;
  // Pairs working now (0 without a pair collection), and pausing them.
  virtual int CountActivePairs() const = 0;
  virtual void PauseAllPairs() = 0;
  // The open stock point-and-click windows subscribe their symbols again.
  virtual void ResubscribePointAndClickWindows() = 0;
};

// A stock quote record as a generation-3 topic holds it.
class Tarv3TopicData : public dov::ps3TopicData {
public:
  explicit Tarv3TopicData(dov::Tarv3Security *record) : m_record(record) {}
  void AddRef() override { m_record->AddRef(); }
  void Release() override { m_record->Release(); }
  std::string GetName() const override { return m_record->GetKey(); }
  std::string GetUpdateText(uint32_t mask, uint32_t since, uint32_t &newest) override;
  bool AppendUpdateText(uint32_t mask, uint32_t since, uint32_t &newest, std::string &out) override;
  void DecodeText(std::string_view text, uint32_t updateNumber) override;
  void ClearUnsuppliedFields(uint32_t keepMask, uint32_t updateNumber) override;
  dov::Tarv3Security *Record() const { return m_record; }

private:
  dov::Tarv3Security *m_record;
};

class CStockQuoteProcessor : public dov::ps3ApplicationMaster, public IPriceFeed {
public:
  // The host outlives the processor.
  explicit CStockQuoteProcessor(StockQuoteHost &host);
  ~CStockQuoteProcessor() override;
  CStockQuoteProcessor(const CStockQuoteProcessor &) = delete;
  CStockQuoteProcessor &operator=(const CStockQuoteProcessor &) = delete;

  // ---- the generation-3 manager's owner ----
  dov::ps3TopicData *GetTopicData(const std::string &name) override;
  void OnTopicUpdate(dov::ps3TopicData *data) override;
  void OnSessionStateChange(dov::ps3Session *session) override;
  void OnSubscriptionLimitExceeded(const std::string &line) override;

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
  // Connects to the given machine, or to the next one of the list.
  void ConnectToPriceServer(const std::string &machine);
  void Connect(const std::string &host, int port, const std::string &user, const std::string &password,
               const std::string &branch, const std::string &trader);
  // Closes the main quote sessions.
  void CloseSessions();
  // Closes, arms and connects again (the switch commands); only after the
  // first router message.
  void SwitchQuoteMachine(const std::string &machine);

  unsigned SubscribeSymbol(const char *symbol, uint32_t mask);
  unsigned SubscribeWithEntitlements(const char *symbol);
  unsigned UnsubscribeWithEntitlements(const char *symbol);
  // The masks the entitlements give a symbol's second subscription and its
  // release.
  uint32_t SecondFeedMask(const std::string &symbol) const;
  uint32_t ReleaseMask(const std::string &symbol) const;
  uint32_t DefaultMask() const;

  // ---- the outside quote gateway (setting "UseActiv") ----
  // Installs the choice of the gateway's relay for Toronto and Venture
  // symbols; before the first connect.
  void ApplyActivSelection();
  bool IsActivConnected();
  void StartActivGateway(const std::string &location);
  void StopActivSession();
  void SwitchActivLocation(const std::string &location);
  // Thread message 0x1400 from the gateway thread (see OnQuoteProcessorMessage).
  void OnGatewayMessage(int code, int64_t value);
  // The gateway logon the start-up took; memory only, never written back.
  void SetActivCredentials(const std::string &userName, const std::string &password);
  const std::string &GetActivUserName() const;
  const std::vector<std::string> &GetActivLocations() const;
  const std::string &GetActivLocation() const;
  int32_t GetActivState() const;
  const std::string &GetActivSessionName() const { return m_activSession; }
  CActivQuoteGwyObj *GetActivGateway() const;
  // Where the gateway thread answers: the application's window. Without one
  // the processor makes a window of its own on the program's loop.
  void SetGatewayReplyTarget(GatewayReplyTarget target);
  // Makes the gateway object; the program has none on this platform.
  void SetGatewayFactory(ActivGatewayFactory factory);

  dov::ps3Manager &Manager() { return m_manager; }
  const dov::PriceTierTable &GetPriceTierTable() const { return m_manager.GetPriceTierTable(); }
  dov::Tarv3Quotes &Quotes() { return *m_quotes; }
  const std::string &GetQuoteSessionName() const { return m_quoteSession; }
  const std::string &GetQuoteMachine() const { return m_quoteMachine; }
  ISecurities *GetSecuritiesSink() const { return m_securities; }

private:
  void OnActivRelayLost();
  void OnOpened(const std::string &host, int port);
  // After a connect: every stock subscription again, the second feed's too.
  void SubscribeAgain();
  bool IsNasdaqSymbol(const std::string &symbol) const;
  uint32_t EntitlementMask(const std::string &symbol, bool withLevel1) const;
  std::string Normalised(const char *symbol) const;

  StockQuoteHost &m_host;
  // The records outlive the manager's topics, which hold references to them.
  dov::RecordRef<dov::Tarv3Quotes> m_quotes;
  std::map<std::string, std::unique_ptr<Tarv3TopicData>, std::less<>> m_topicData;
  dov::ps3Manager m_manager;
  ISecurities *m_securities = nullptr;
  std::string m_quoteMachine;
  std::string m_quoteSession;
  // The gateway relay session, left aside by the main-session operations.
  std::string m_activSession;
  // The generation-3 sessions and the walk over the quote machines; refer
  // to m_manager, declared before them.
  std::unique_ptr<FeedSessions> m_sessions;
  FeedProcessor m_feed;
  // Whether the user was told of paused pairs.
  bool m_pairsPaused = false;
  bool m_limitShown = false;
  std::unique_ptr<ActivGatewayState> m_activ;
  // Refers to m_manager, declared before it.
  dov::ActivSelectPublisherStrategy m_activStrategy{&m_manager};
};

} // namespace qel
