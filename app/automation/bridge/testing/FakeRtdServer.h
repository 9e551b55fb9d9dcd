#pragma once
// Tests: a feed that records the calls the socket makes and answers what the
// test set. Like the station's feed, it lets its client go (the sink's
// Disconnect) when it is released while it holds the sink.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/automation/rtd/RtdServer.h"

namespace qel {

// What the test sees of every fake feed, after the feed is gone too.
struct FakeFeedRecord {
  RtdUpdateSink *sink = nullptr;
  std::vector<std::string> calls; // "start", "connect 7 Symbol|IBM|Last get", "refresh", ...
  bool released = false;

  // Answers, set by the test.
  RtdValue firstValue = RtdValue::Double(150.25);
  std::vector<std::pair<int32_t, RtdValue>> changed;      // the next refresh's
  std::vector<std::pair<int32_t, RtdValue>> everyRefresh; // when set, every refresh's
  RtdResult connectResult;
};

class FakeRtdServer : public RtdServer {
public:
  explicit FakeRtdServer(std::shared_ptr<FakeFeedRecord> record) : m_record(std::move(record)) {}
  ~FakeRtdServer() override {
    m_record->released = true;
    if (m_record->sink != nullptr)
      m_record->sink->Disconnect();
    m_record->sink = nullptr;
  }

  RtdResult ServerStart(RtdUpdateSink *sink, int32_t &result) override {
    m_record->calls.push_back("start");
    if (m_record->sink != nullptr) {
      result = 0;
      return {RtdCode::Fail, ""};
    }
    m_record->sink = sink;
    result = 1;
    return {};
  }
  RtdResult ConnectData(int32_t topicId, const std::vector<std::string> &topics, bool &getNewValues,
                        RtdValue &value) override {
    std::string call = "connect " + std::to_string(topicId) + " ";
    for (size_t i = 0; i < topics.size(); ++i)
      call += (i ? "|" : "") + topics[i];
    m_record->calls.push_back(call + (getNewValues ? " get" : ""));
    if (!m_record->connectResult.ok())
      return m_record->connectResult;
    if (getNewValues)
      value = m_record->firstValue;
    return {};
  }
  RtdResult RefreshData(std::vector<std::pair<int32_t, RtdValue>> &changed) override {
    m_record->calls.push_back("refresh");
    changed = m_record->everyRefresh.empty() ? std::exchange(m_record->changed, {}) : m_record->everyRefresh;
    return {};
  }
  RtdResult DisconnectData(int32_t topicId) override {
    m_record->calls.push_back("disconnect " + std::to_string(topicId));
    return {};
  }
  RtdResult Heartbeat(int32_t &result) override {
    m_record->calls.push_back("heartbeat");
    result = 1;
    return {};
  }
  RtdResult ServerTerminate() override {
    m_record->calls.push_back("terminate");
    m_record->sink = nullptr;
    return {};
  }

private:
  std::shared_ptr<FakeFeedRecord> m_record;
};

} // namespace qel
