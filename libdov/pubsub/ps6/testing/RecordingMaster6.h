#pragma once
// An owner of a credit-link manager for tests: it makes an account record
// for every topic name (the credit engine's part), and records every value,
// list change, update and session change it is told of. Safe to read from
// another thread while the worker calls it.
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "libdov/pubsub/ps6/Ps6Types.h"
#include "libdov/pubsub/ps6/Tarv6Account.h"

namespace dov::testing {

class RecordingMaster6 : public ps6ApplicationMaster {
public:
  // The record of an account, made the first time (empty name: none).
  CTarv6Account *GetOrAddServerAccount(const std::string &name) {
    if (name.empty())
      return nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    auto &slot = m_accounts[name];
    if (!slot)
      slot = std::make_unique<CTarv6Account>(name, m_counter);
    return slot.get();
  }
  CTarv6Data *GetTopicData(const std::string &name) override {
    if (m_refuseTopics)
      return nullptr;
    return GetOrAddServerAccount(name);
  }
  void OnTopicUpdate(CTarv6Data *data) override { Record("update " + data->GetName()); }
  void OnSessionStateChange(ps6Session *session) override {
    Record(std::string("state ") + (session->IsConnected() ? "connected" : "down"));
  }
  void OnAllFeedsDown() override { m_allFeedsDown.fetch_add(1); }
  void OnTimer() override { m_timer.fetch_add(1); }
  void OnNumberValueA(std::string n, double v) override { Number("A", n, v); }
  void OnNumberValueB(std::string n, double v) override { Number("B", n, v); }
  void OnTextValueA(std::string n, std::string t) override { Record("textA " + n + "=" + t); }
  void OnNumberValueC(std::string n, double v) override { Number("C", n, v); }
  void OnNumberValueD(std::string n, double v) override { Number("D", n, v); }
  void OnNumberValueE(std::string n, double v) override { Number("E", n, v); }
  void OnTextValueB(std::string n, std::string t) override { Record("textB " + n + "=" + t); }
  void OnNumberValueF(std::string n, double v) override { Number("F", n, v); }
  void OnSetChange(char op, std::string text) override { Record(std::string("set ") + op + " " + text); }
  void OnMapChange(char op, std::string key, std::string value) override {
    Record(std::string("map ") + op + " " + key + "=" + value);
  }

  std::vector<std::string> Events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
  }
  // The events that begin with prefix, in order.
  std::vector<std::string> EventsStartingWith(const std::string &prefix) const {
    std::vector<std::string> out;
    for (const std::string &e : Events())
      if (e.rfind(prefix, 0) == 0)
        out.push_back(e);
    return out;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
  }
  CTarv6Account *FindAccount(const std::string &name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_accounts.find(name);
    return it == m_accounts.end() ? nullptr : it->second.get();
  }
  Tarv6UpdateCounter &Counter() { return m_counter; }

  std::atomic<bool> m_refuseTopics{false};
  std::atomic<int> m_allFeedsDown{0};
  std::atomic<int> m_timer{0};

private:
  void Number(const char *kind, const std::string &name, double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", v);
    Record(std::string("number") + kind + " " + name + "=" + text);
  }
  void Record(std::string what) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.push_back(std::move(what));
  }

  mutable std::mutex m_mutex;
  Tarv6UpdateCounter m_counter;
  std::map<std::string, std::unique_ptr<CTarv6Account>> m_accounts;
  std::vector<std::string> m_events;
};

} // namespace dov::testing
