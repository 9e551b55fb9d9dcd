#pragma once
// One customer account's money figures as the spreadsheet sees them, and
// the parent of the account's positions (a symbol or a number), its orders
// ("Order", number) and its position sides counted across its positions
// ("SymbolSideSequence", number). Reached with "Acct" (or "Account",
// "Cust", "Customer") and the account's acronym or its number among the
// document's accounts. The figures are the customer positions'
// (CustomerPosition), read when asked.
#include <algorithm>
#include <string>
#include <vector>

#include "app/automation/rtd/RtdPositionTopics.h"
#include "app/automation/rtd/RtdTopic.h"
#include "platform/core/Types.h"

namespace qel {
class CustomerPosition;
class CustomerPositionItem;
} // namespace qel

namespace qel::rtd {

class RTD_PositionSideTopic;

class RTD_AcctTopic : public RTD_Topic, public PositionOwner {
public:
  enum Prop : int {
    kName = -1,
    kIntradayGrossMoney = -2,
    kTotalProfitLoss = -3,
    kSymbolSideSequence = -4,
    kAccountAcronym = -5,
    kOrder = -6,
    kBeginningEquity = -7,
    kCurrentEquity = -8,
    kLMV = -9,
    kSMV = -10,
    kCashBalance = -11,
    kCurrentGrossMoney = -12,
    kStartingBuyingPower = -13,
    kRemainingBuyingPower = -14,
    kHelp = -15,
  };
  // Positions are looked for again at most this often.
  static constexpr plat::FileTime kFillInterval = 30'000'000; // 3 s

  RTD_AcctTopic(const std::string &name, RTD_Topic *parent, int index);
  ~RTD_AcctTopic() override;

  void Clear() override;
  void ClearSubTopics() override;
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_AcctTopic"; }
  const char *GetKeyHint() const override { return "a Stock Symbol"; }
  void OnTimer() override;
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) override;

  // --- PositionOwner
  // Found on first need (the acronym in upper case); a numbered slot takes
  // the name of the document's account of its number. None while the
  // document is gone.
  CustomerPosition *GetAccount() override;
  void OnPositionChanged(int seq) override;

  void AddAllPositions();
  // 0 nothing done, 1 a free slot took it, 2 a named topic was made.
  int AddPosition(CustomerPositionItem *item);
  void BindOrders();
  RTD_Topic *FindOrAddOrderTopic(const std::vector<std::string> &texts, int position);
  // The n-th side (from 1) counted over the positions in list order.
  RTD_PositionSideTopic *GetPositionSide(int n);

  RTD_TopicCollection &Positions() { return m_Positions; }
  RTD_TopicCollection &SymbolSideSequences() { return m_SymbolSideSequences; }
  RTD_TopicCollection &Orders() { return m_Orders; }
  // The number "TotalProfitLoss" changes with.
  int GetValueSeqNum() const { return std::max(m_LongSeqNum, m_ShortSeqNum); }

private:
  RTD_TopicCollection m_Positions;
  RTD_TopicCollection m_SymbolSideSequences;
  RTD_TopicCollection m_Orders;
  CustomerPosition *m_pAccount = nullptr;
  int m_NameSeqNum = 1;
  int m_LongSeqNum = 1;
  int m_ShortSeqNum = 1;
  plat::FileTime m_LastPositionFill = 0;
};

// Always a numbered slot: its index n selects the account's n-th side.
class RTD_SymbolSideSequenceTopic : public RTD_Topic {
public:
  RTD_SymbolSideSequenceTopic(const std::string &name, RTD_Topic *parent, int index);

  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_SymbolSideSequenceTopic"; }
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &, int) override { return this; }
};

} // namespace qel::rtd
