#pragma once
// The root of one feed's topic tree: it parses the first text of every
// connected topic (accounts, symbols, orders, pairs, the clock, the schema
// and help) and answers the clock, the schema and the help itself.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/automation/rtd/RtdTopic.h"
#include "platform/core/Types.h"

namespace qel::rtd {

struct ExcelRtdHost;

// The interface's revision, as the version text gives it.
inline constexpr int kRtdRevision = 37;
// "Qel.RTD      rev.37"
std::string RtdVersionText();

class RTD_RootTopic : public RTD_Topic {
public:
  enum Prop : int {
    kPropAcct = -2,
    kPropSymbol = -3,
    kPropOrder = -4,
    kPropArb = -5,
    kPropClock = -6,
    kPropSchema = -7,
    kPropHelp = -8,
  };

  // The manager is the host's current one at every request, so a tree
  // that outlives its manager never reaches a freed one.
  explicit RTD_RootTopic(ExcelRtdHost &host);
  ~RTD_RootTopic() override;

  void Clear() override {} // the root keeps its name
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override { return index == kPropClock ? -1 : 0; }
  std::string GetTypeName() const override { return "RTD_RootTopic"; }
  std::string GetSchema(int level) override;
  void OnTimer() override;
  ExcelRtdManager *GetRtdManager() override;
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) override;

  // The symbol of the n-th security the station made (from 1); none out of
  // range or without a manager.
  std::optional<std::string> GetSecurity(int n);
  // The n-th account (from 1) of the customer positions in account order;
  // empty when there is none.
  std::string GetAccountName(int n);
  // Binds the day's orders that no topic names yet to the free order slots.
  void RebuildOrderTopics();
  void RebuildArbTopics();

  RTD_TopicCollection &Accounts() { return m_Accounts; }
  RTD_TopicCollection &Symbols() { return m_Symbols; }
  RTD_TopicCollection &Orders() { return m_Orders; }
  RTD_TopicCollection &Arbs() { return m_Arbs; }

private:
  std::string HelpText();

  ExcelRtdHost &m_host;
  RTD_TopicCollection m_Accounts;
  RTD_TopicCollection m_Symbols;
  RTD_TopicCollection m_Orders;
  RTD_TopicCollection m_Arbs;
  plat::FileTime m_LastOrderRebuild = 0;
};

} // namespace qel::rtd
