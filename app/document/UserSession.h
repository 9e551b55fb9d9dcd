#pragma once
// Who is logged on at this station and how the station's clock stands
// against the router's: the document's session module.
#include <cstdint>
#include <string>
#include <utility>

namespace qel {

class UserSession {
public:
  const std::string &GetStationId() const { return m_stationId; }
  void SetStationId(std::string id) { m_stationId = std::move(id); }
  // The user's branch code.
  const std::string &GetBranch() const { return m_branch; }
  void SetBranch(std::string branch) { m_branch = std::move(branch); }
  // The trader's logon name.
  const std::string &GetTraderName() const { return m_traderName; }
  void SetTraderName(std::string name) { m_traderName = std::move(name); }
  // "Rir"/"QueToView".
  const std::string &GetQueToView() const { return m_queToView; }
  void SetQueToView(std::string queue) { m_queToView = std::move(queue); }
  // The display currency chosen by the user; empty until chosen.
  const std::string &GetSharedText() const { return m_sharedText; }
  void SetSharedText(std::string currency) { m_sharedText = std::move(currency); }

  // Clock skew against the router, in 100-ns units: the measured one (-1
  // until measured from the router's order messages) and the configured one
  // ("Rir"/"TimeSkew", -1 when not set).
  void SetMeasuredSkew(int64_t skew) { m_measuredSkew = skew; }
  void SetConfiguredSkew(int64_t skew) { m_configuredSkew = skew; }
  // The skew in force: the measured one when known, else the configured one,
  // else none (0).
  int64_t GetClockSkew() const;
  // Each of the two alone; -1 while unknown.
  int64_t GetMeasuredSkew() const { return m_measuredSkew; }
  int64_t GetConfiguredSkew() const { return m_configuredSkew; }

private:
  std::string m_stationId;
  std::string m_branch;
  std::string m_traderName;
  std::string m_queToView;
  std::string m_sharedText;
  int64_t m_measuredSkew = -1;
  int64_t m_configuredSkew = -1;
};

} // namespace qel
