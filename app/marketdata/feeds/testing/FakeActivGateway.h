#pragma once
// The outside quote gateway for tests: answers as the test sets it, records
// what the gateway thread asked, and raises status events on demand from any
// thread. Its state is shared between the test and the gateway thread, so
// every member is read and written under its lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/marketdata/feeds/QuoteGateway.h"

namespace qel {

class FakeActivGateway {
public:
  struct Login {
    std::string location, userName, password;
  };

  // What the gateway answers.
  void SetLoginResult(int32_t hr) {
    std::lock_guard<std::mutex> lock(mutex_);
    loginHr_ = hr;
  }
  void SetLocations(const std::string &list, const std::string &current) {
    std::lock_guard<std::mutex> lock(mutex_);
    list_ = list;
    current_ = current;
  }
  // The relay port the gateway answers, whatever was asked.
  void SetRelayPort(int32_t port) {
    std::lock_guard<std::mutex> lock(mutex_);
    relayPort_ = port;
  }
  // Raises the event as the gateway would, on the caller's thread.
  void RaiseStatus(const GatewayStatusValue &status) {
    ActivGatewayEvents *sink = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sink = sink_;
    }
    if (sink)
      sink->StatusChanged(status);
  }

  // What the thread asked.
  std::vector<Login> Logins() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logins_;
  }
  std::vector<int32_t> PortsAsked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return portsAsked_;
  }
  int Logouts() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return logouts_;
  }
  int Created() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return created_;
  }
  bool Advised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sink_ != nullptr;
  }
  std::string LocationFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return locationFile_;
  }

  // A factory for the thread; each object it makes answers from this fake.
  ActivGatewayFactory Factory() {
    return [this]() -> std::unique_ptr<IActivQuoteGateway> {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        ++created_;
      }
      return std::make_unique<Object>(*this);
    };
  }

private:
  class Object : public IActivQuoteGateway {
  public:
    explicit Object(FakeActivGateway &fake) : f_(fake) {}
    int32_t LoadServiceLocations(const std::string &fileName, int32_t, int32_t &result) override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      f_.locationFile_ = fileName;
      result = 0;
      return 0;
    }
    int32_t Login(const std::string &location, const std::string &userName, const std::string &password,
                  int32_t &result) override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      f_.logins_.push_back({location, userName, password});
      result = f_.loginHr_;
      return f_.loginHr_;
    }
    int32_t Logout() override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      ++f_.logouts_;
      return 0;
    }
    int32_t GetLocalPort(int32_t &port) override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      port = f_.relayPort_;
      return 0;
    }
    int32_t SetLocalPort(int32_t port) override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      f_.portsAsked_.push_back(port);
      return 0;
    }
    int32_t GetServiceLocations(std::string &locations) override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      locations = f_.list_;
      return 0;
    }
    int32_t GetCurrentServiceLocation(std::string &location) override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      location = f_.current_;
      return 0;
    }
    bool Advise(ActivGatewayEvents *sink) override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      f_.sink_ = sink;
      return true;
    }
    void Unadvise() override {
      std::lock_guard<std::mutex> lock(f_.mutex_);
      f_.sink_ = nullptr;
    }

  private:
    FakeActivGateway &f_;
  };

  mutable std::mutex mutex_;
  int32_t loginHr_ = 0;
  std::string list_, current_;
  int32_t relayPort_ = 0;
  ActivGatewayEvents *sink_ = nullptr;
  std::vector<Login> logins_;
  std::vector<int32_t> portsAsked_;
  int logouts_ = 0;
  int created_ = 0;
  std::string locationFile_;
};

} // namespace qel
