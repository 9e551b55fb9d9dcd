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
      : engine_(engine), manager_(constants, keyWordB) {
    manager_.PutApplicationMaster(this);
    clock_ = engine_.GetOrAddServerAccount(kClockTopic);
    manager_.QueueRequest(kClockTopic, 7);
  }
  ~FakeCreditLinkClient() override { manager_.Shutdown(); }

  // ---- the session's side -------------------------------------------------------------
  dov::ps6Manager *GetManager() override { return &manager_; }
  void SetSession(dov::ps6Publisher *publisher) override { session_.store(publisher); }
  void SetKeepUnknownAccountsOut(bool on) override { keep_unknown_out_.store(on); }
  void SetLastPrice(std::string_view symbol, double price) override {
    std::lock_guard<std::mutex> hold(lock_);
    prices_[std::string(symbol)] = price;
  }
  void SetVolatility(std::string_view symbol, double volatility) override {
    std::lock_guard<std::mutex> hold(lock_);
    volatilities_[std::string(symbol)] = volatility;
  }
  void SetSymbolTerms(std::string_view, std::string_view, double, double) override {}

  // ---- CreditQuoteClient ------------------------------------------------------------
  double GetPrice(std::string_view symbol) override {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = prices_.find(std::string(symbol));
    return it == prices_.end() ? 0 : it->second;
  }
  double GetVolatility(std::string_view symbol) override {
    std::lock_guard<std::mutex> hold(lock_);
    const auto it = volatilities_.find(std::string(symbol));
    return it == volatilities_.end() ? 0 : it->second;
  }
  bool GetOptionRoot(std::string_view root, std::string &underlying, double &multiplier, double &ratio) override {
    underlying.clear();
    multiplier = 100;
    ratio = 1;
    return !root.empty();
  }
  bool IsLive() const override { return live_.load(); }
  bool KeepUnknownAccountsOut() const override { return keep_unknown_out_.load(); }
  double GetPriceEstimate(std::string_view symbol) override { return GetPrice(symbol); }
  bool IsIpoSymbol(std::string_view) override { return false; }
  bool IsClosingOnlySeries(std::string_view) override { return false; }
  bool IsMarketOpen() const override { return true; }
  bool IsMarketClosed() const override { return false; }
  void RequestAccountTopic(const std::string &name) override { manager_.QueueRequest(name, 7); }

  // ---- ps6ApplicationMaster (worker thread) ---------------------------------------------
  dov::CTarv6Data *GetTopicData(const std::string &name) override { return engine_.GetOrAddServerAccount(name); }
  void OnTopicUpdate(dov::CTarv6Data *data) override {
    if (data != clock_ && engine_.GetHost())
      engine_.GetHost()->OnAccountUpdate(data, 0, 0);
  }
  void OnSessionStateChange(dov::ps6Session *session) override { connected_ = session->IsConnected(); }
  void OnTimer() override {
    if (clock_) {
      const uint32_t stamp = dov::tarv6read::GetUpdateStamp(*clock_);
      if (stamp != last_stamp_) {
        last_stamp_ = stamp;
        silent_ = 0;
      } else {
        ++silent_;
      }
      // A clock never seen proves nothing: live needs one change first.
      if (connected_ && last_stamp_ != 0 && silent_ <= 15) {
        live_.store(true);
        reconnect_requested_ = false;
      } else {
        live_.store(false);
        if (connected_ && silent_ > 30 && !reconnect_requested_) {
          reconnect_requested_ = true;
          if (dov::ps6Publisher *session = session_.load())
            session->CloseForRetry();
          closes_.fetch_add(1);
        }
      }
    } else {
      live_.store(connected_);
    }
    ticks_.fetch_add(1);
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

  int Ticks() const { return ticks_.load(); }
  int Closes() const { return closes_.load(); }

private:
  dov::CCreditLimitCheck &engine_;
  dov::ps6Manager manager_;
  dov::CTarv6Account *clock_ = nullptr;
  std::atomic<dov::ps6Publisher *> session_{nullptr};
  std::atomic<bool> live_{false};
  std::atomic<bool> keep_unknown_out_{true};
  std::atomic<int> ticks_{0};
  std::atomic<int> closes_{0};
  // Worker thread only.
  bool connected_ = false;
  bool reconnect_requested_ = false;
  uint32_t last_stamp_ = 0;
  int silent_ = 0;
  std::mutex lock_;
  std::map<std::string, double> prices_;
  std::map<std::string, double> volatilities_;
};

} // namespace qel::testing
