#pragma once
// Tests: a credit quote client that speaks to a real server. It owns the
// generation-6 manager, makes the engine's server record of every topic,
// passes topic updates to the engine's host and judges the server's
// liveness by the clock topic "NYCTIME" the way the station's client does:
// live while connected and the clock changed within 15 timer ticks (and at
// least once: a clock never seen is not a live server); after
// more than 30 silent ticks it closes the link once so that the select loop
// reconnects. Prices are what tests and the send path set.
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "app/positions/CreditLimitProcessor.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/pubsub/ps6/Ps6Manager.h"
#include "libdov/pubsub/ps6/Ps6Publisher.h"

namespace qel::testing {

class FakeCreditLinkClient : public dov::CreditQuoteClient, public dov::ps6ApplicationMaster {
public:
  static constexpr char kClockTopic[] = "NYCTIME";

  FakeCreditLinkClient(dov::CCreditLimitCheck &engine, const dov::CreditLogonConstants &constants, uint32_t keyWordB)
      : m_engine(engine), m_manager(constants, keyWordB) {
    m_manager.PutApplicationMaster(this);
    m_clock = m_engine.GetOrAddServerAccount(kClockTopic);
    m_manager.QueueRequest(kClockTopic, 7);
  }
  ~FakeCreditLinkClient() override { m_manager.Shutdown(); }

  // ---- the session's side -------------------------------------------------------------
  dov::ps6Manager *GetManager() override { return &m_manager; }
  void SetSession(dov::ps6Publisher *publisher) override { m_session.store(publisher); }
  void SetKeepUnknownAccountsOut(bool on) override { m_keepUnknownOut.store(on); }
  void SetLastPrice(std::string_view symbol, double price) override {
    std::lock_guard<std::mutex> hold(m_lock);
    m_prices[std::string(symbol)] = price;
  }
  void SetVolatility(std::string_view symbol, double volatility) override {
    std::lock_guard<std::mutex> hold(m_lock);
    m_volatilities[std::string(symbol)] = volatility;
  }
  void SetSymbolTerms(std::string_view, std::string_view, double, double) override {}

  // ---- CreditQuoteClient ------------------------------------------------------------
  double GetPrice(std::string_view symbol) override {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = m_prices.find(std::string(symbol));
    return it == m_prices.end() ? 0 : it->second;
  }
  double GetVolatility(std::string_view symbol) override {
    std::lock_guard<std::mutex> hold(m_lock);
    const auto it = m_volatilities.find(std::string(symbol));
    return it == m_volatilities.end() ? 0 : it->second;
  }
  bool GetOptionRoot(std::string_view root, std::string &underlying, double &multiplier, double &ratio) override {
    underlying.clear();
    multiplier = 100;
    ratio = 1;
    return !root.empty();
  }
  bool IsLive() const override { return m_live.load(); }
  bool KeepUnknownAccountsOut() const override { return m_keepUnknownOut.load(); }
  double GetPriceEstimate(std::string_view symbol) override { return GetPrice(symbol); }
  bool IsIpoSymbol(std::string_view) override { return false; }
  bool IsClosingOnlySeries(std::string_view) override { return false; }
  bool IsMarketOpen() const override { return true; }
  bool IsMarketClosed() const override { return false; }
  void RequestAccountTopic(const std::string &name) override { m_manager.QueueRequest(name, 7); }

  // ---- ps6ApplicationMaster (worker thread) ---------------------------------------------
  dov::CTarv6Data *GetTopicData(const std::string &name) override { return m_engine.GetOrAddServerAccount(name); }
  void OnTopicUpdate(dov::CTarv6Data *data) override {
    if (data != m_clock && m_engine.GetHost())
      m_engine.GetHost()->OnAccountUpdate(data, 0, 0);
  }
  void OnSessionStateChange(dov::ps6Session *session) override { m_connected = session->IsConnected(); }
  void OnTimer() override {
    if (m_clock) {
      const uint32_t stamp = dov::tarv6read::GetUpdateStamp(*m_clock);
      if (stamp != m_lastStamp) {
        m_lastStamp = stamp;
        m_silent = 0;
      } else {
        ++m_silent;
      }
      // A clock never seen proves nothing: live needs one change first.
      if (m_connected && m_lastStamp != 0 && m_silent <= 15) {
        m_live.store(true);
        m_reconnectRequested = false;
      } else {
        m_live.store(false);
        if (m_connected && m_silent > 30 && !m_reconnectRequested) {
          m_reconnectRequested = true;
          if (dov::ps6Publisher *session = m_session.load())
            session->CloseForRetry();
          m_closes.fetch_add(1);
        }
      }
    } else {
      m_live.store(m_connected);
    }
    m_ticks.fetch_add(1);
  }
  void OnNumberValueA(std::string name, double number) override { SetLastPrice(name, number); }
  void OnNumberValueB(std::string, double) override {}
  void OnTextValueA(std::string, std::string) override {}
  void OnNumberValueC(std::string name, double number) override { SetVolatility(name, number); }
  void OnNumberValueD(std::string, double) override {}
  void OnNumberValueE(std::string, double) override {}
  void OnTextValueB(std::string, std::string) override {}
  void OnNumberValueF(std::string, double) override {}
  void OnSetChange(char, std::string) override {}
  void OnMapChange(char, std::string, std::string) override {}

  int Ticks() const { return m_ticks.load(); }
  int Closes() const { return m_closes.load(); }

private:
  dov::CCreditLimitCheck &m_engine;
  dov::ps6Manager m_manager;
  dov::CTarv6Account *m_clock = nullptr;
  std::atomic<dov::ps6Publisher *> m_session{nullptr};
  std::atomic<bool> m_live{false};
  std::atomic<bool> m_keepUnknownOut{true};
  std::atomic<int> m_ticks{0};
  std::atomic<int> m_closes{0};
  // Worker thread only.
  bool m_connected = false;
  bool m_reconnectRequested = false;
  uint32_t m_lastStamp = 0;
  int m_silent = 0;
  std::mutex m_lock;
  std::map<std::string, double> m_prices;
  std::map<std::string, double> m_volatilities;
};

} // namespace qel::testing
