#pragma once
// One spreadsheet connection's server object: it owns one topic tree and
// the table of the connected topics, registers with the document's manager,
// and decides on the manager's 50-ms tick when to tell the client that new
// values wait, at an interval that adapts between 0.1 s and 15 s to how fast
// the client and the station answer. The client then fetches every changed
// value at once (pull model).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/automation/rtd/RtdServer.h"
#include "platform/core/Types.h"

namespace qel::rtd {

class RTD_RootTopic;
class RTD_Topic;
class ExcelRtdManager;
struct ExcelRtdHost;

// One connected topic: it holds one reference on its leaf (and so on the
// leaf's ancestors) for its whole life.
class RTD_TopicRef {
public:
  RTD_TopicRef(int32_t topicId, int propIndex, RTD_Topic &leaf);
  ~RTD_TopicRef();
  RTD_TopicRef(const RTD_TopicRef &) = delete;
  RTD_TopicRef &operator=(const RTD_TopicRef &) = delete;

  int32_t m_TopicId;
  int m_PropIndex;
  RTD_Topic &m_Leaf;
  std::string m_Path;
  int m_LastSeqNum = 0;
};

class CExcelFeed : public RtdServer {
public:
  // File-time units.
  static constexpr int64_t kMinInterval = 1'000'000;    // 0.1 s
  static constexpr int64_t kMaxInterval = 150'000'000;  // 15 s
  static constexpr int64_t kStartInterval = 10'000'000; // 1 s
  static constexpr int64_t kBusyWindow = 200'000'000;   // 20 s
  static constexpr size_t kMaxTopicText = 498;

  // Registers with the host's manager, or waits in the host's pending slot
  // while there is none.
  explicit CExcelFeed(ExcelRtdHost &host);
  ~CExcelFeed() override;
  CExcelFeed(const CExcelFeed &) = delete;
  CExcelFeed &operator=(const CExcelFeed &) = delete;

  RtdResult ServerStart(RtdUpdateSink *sink, int32_t &result) override;
  RtdResult ConnectData(int32_t topicId, const std::vector<std::string> &topics, bool &getNewValues,
                        RtdValue &value) override;
  RtdResult RefreshData(std::vector<std::pair<int32_t, RtdValue>> &changed) override;
  RtdResult DisconnectData(int32_t topicId) override;
  RtdResult Heartbeat(int32_t &result) override;
  RtdResult ServerTerminate() override;

  // Registers with the manager when one exists and registration waits.
  void Init_ExcelRtdManager();
  // The manager's tick.
  void CheckForUpdates();
  // Tells the client that new values wait. False when the client let the
  // feed go while it was told (the feed is gone: touch nothing of it).
  bool NotifyExcel();
  // Tells the client to go and forgets it.
  void Disconnect();

  const std::string &GetName() const { return m_Name; }
  RTD_RootTopic &Root() { return *m_RootTopic; }
  size_t GetTopicCount() const { return m_Topics.size(); }
  int64_t GetNotifyInterval() const { return m_NotifyInterval; }
  bool IsRegistrationPending() const { return m_RegistrationPending; }
  bool IsTerminated() const { return m_Terminated; }

private:
  // The texts trimmed; texts of 499 characters or more left out.
  static std::vector<std::string> GetTopicStrings(const std::vector<std::string> &topics);
  bool IsChanged(const RTD_TopicRef &ref) const;
  RtdValue ValueOf(RTD_TopicRef &ref);
  ExcelRtdManager *Manager() const;

  ExcelRtdHost &m_host;
  std::string m_Name;
  RtdUpdateSink *m_pCallback = nullptr;
  std::unique_ptr<RTD_RootTopic> m_RootTopic;
  // Ordered by id: one stable order while nothing is added or removed.
  std::map<int32_t, std::unique_ptr<RTD_TopicRef>> m_Topics;
  plat::FileTime m_LastNotifyTime = 0;
  plat::FileTime m_LastCheckTime = 0;
  plat::FileTime m_LastBusyTime = 0;
  int64_t m_NotifyInterval = kStartInterval;
  int64_t m_AvgNotifyDuration = 0;
  int64_t m_AvgRefreshDuration = 0;
  int m_RefreshWindowPos = 0;
  bool m_SendAll = false;
  bool m_Terminated = false;
  bool m_RegistrationPending = true;
  // False once the feed is destroyed; a call into the client checks it on
  // return, since the client may let the feed go from inside the call.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The zero rule: a double 0 becomes an empty text unless zeros are wanted.
RtdValue ApplyZeroRule(RtdValue value, bool returnZeros);

} // namespace qel::rtd
