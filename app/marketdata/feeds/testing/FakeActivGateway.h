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
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loginHr = hr;
  }
  void SetLocations(const std::string &list, const std::string &current) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_list = list;
    m_current = current;
  }
  // The relay port the gateway answers, whatever was asked.
  void SetRelayPort(int32_t port) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_relayPort = port;
  }
  // Raises the event as the gateway would, on the caller's thread.
  void RaiseStatus(const GatewayStatusValue &status) {
    ActivGatewayEvents *sink = nullptr;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      sink = m_sink;
    }
    if (sink)
      sink->StatusChanged(status);
  }

  // What the thread asked.
  std::vector<Login> Logins() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logins;
  }
  std::vector<int32_t> PortsAsked() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_portsAsked;
  }
  int Logouts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logouts;
  }
  int Created() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_created;
  }
  bool Advised() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sink != nullptr;
  }
  std::string LocationFile() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_locationFile;
  }

  // A factory for the thread; each object it makes answers from this fake.
  ActivGatewayFactory Factory() {
    return [this]() -> std::unique_ptr<IActivQuoteGateway> {
      {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_created;
      }
      return std::make_unique<Object>(*this);
    };
  }

private:
  class Object : public IActivQuoteGateway {
  public:
    explicit Object(FakeActivGateway &fake) : f_(fake) {}
    int32_t LoadServiceLocations(const std::string &fileName, int32_t, int32_t &result) override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      f_.m_locationFile = fileName;
      result = 0;
      return 0;
    }
    int32_t Login(const std::string &location, const std::string &userName, const std::string &password,
                  int32_t &result) override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      f_.m_logins.push_back({location, userName, password});
      result = f_.m_loginHr;
      return f_.m_loginHr;
    }
    int32_t Logout() override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      ++f_.m_logouts;
      return 0;
    }
    int32_t GetLocalPort(int32_t &port) override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      port = f_.m_relayPort;
      return 0;
    }
    int32_t SetLocalPort(int32_t port) override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      f_.m_portsAsked.push_back(port);
      return 0;
    }
    int32_t GetServiceLocations(std::string &locations) override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      locations = f_.m_list;
      return 0;
    }
    int32_t GetCurrentServiceLocation(std::string &location) override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      location = f_.m_current;
      return 0;
    }
    bool Advise(ActivGatewayEvents *sink) override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      f_.m_sink = sink;
      return true;
    }
    void Unadvise() override {
      std::lock_guard<std::mutex> lock(f_.m_mutex);
      f_.m_sink = nullptr;
    }

  private:
    FakeActivGateway &f_;
  };

  mutable std::mutex m_mutex;
  int32_t m_loginHr = 0;
  std::string m_list, m_current;
  int32_t m_relayPort = 0;
  ActivGatewayEvents *m_sink = nullptr;
  std::vector<Login> m_logins;
  std::vector<int32_t> m_portsAsked;
  int m_logouts = 0;
  int m_created = 0;
  std::string m_locationFile;
};

} // namespace qel
