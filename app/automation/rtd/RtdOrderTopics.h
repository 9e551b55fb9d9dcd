#pragma once
// Leaf topics over the station's orders, their execution reports and its
// pairs. An order topic hangs under the root ("Order", then an order name or
// number), under an account ("Order", number) and under a position; a
// report topic only under a position ("Report", number); a pair topic only
// under the root ("Arb", then a pair id or number). Whatever text follows a
// leaf names one of its properties.
//
// The order, report and pair are not owned: the order collection and the
// pair engine keep theirs for the whole run.
#include <string>
#include <vector>

#include "app/automation/rtd/RtdTopic.h"
#include "platform/core/Types.h"

namespace qel {
class Arb;
class DotOrder;
} // namespace qel

namespace qel::rtd {

class RTD_OrderTopic : public RTD_Topic {
public:
  enum Prop : int {
    kName = -1,
    kSymbol = -2,
    kSide = -3,
    kQuantity = -4,
    kPrice = -5,
    kAccount = -6,
    kExQuan = -7,
    kExPrice = -8,
    kCxlQuan = -9,
    kLvsQuan = -10,
    kRoute = -11,
    kOrderName = -12,
    kAccount2 = -13,
    kCXTag = -14,
    kHelp = -15,
  };

  RTD_OrderTopic(const std::string &name, RTD_Topic *parent, int index);
  ~RTD_OrderTopic() override;

  void Clear() override;
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_OrderTopic"; }
  void OnOrderChange() override;
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &, int) override { return this; }

  // Binds the order (none: unbinds) under its name; an order with something
  // left to fill is watched at the manager, a finished one is not.
  void SetOrder(DotOrder *order);
  DotOrder *GetOrder() const { return m_pOrder; }
  bool IsAttached() const { return m_Attached; }

private:
  void Attach();
  void Detach();

  DotOrder *m_pOrder = nullptr;
  int m_GeneralSeqNum = 1;
  int m_CancelSeqNum = 1;
  int m_RouteSeqNum = 1;
  int m_ExecSeqNum = 1;
  int m_LastCancelled = 0;
  int m_LastExecuted = 0;
  std::string m_LastRoute;
  bool m_Attached = false;
};

class RTD_ReportTopic : public RTD_Topic {
public:
  RTD_ReportTopic(const std::string &name, RTD_Topic *parent, int index);

  void Clear() override;
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_ReportTopic"; }
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &, int) override { return this; }

  // The order's n-th report (from 1); none unbinds.
  void SetReport(DotOrder *order, int reportNumber);
  DotOrder *GetOrder() const { return m_pOrder; }
  int GetReportNumber() const { return m_ReportNumber; }

private:
  DotOrder *m_pOrder = nullptr;
  int m_ReportNumber = 0;
  int m_ReportSeqNum = 1;
};

class RTD_ArbTopic : public RTD_Topic {
public:
  enum Prop : int { kHelp = -23 };
  // Looks for the pair once: checked at most every second.
  static constexpr plat::FileTime kCheckInterval = 10'000'000;

  // Binds the pair its name names (FindArb).
  RTD_ArbTopic(const std::string &name, RTD_Topic *parent, int index);

  void Clear() override;
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_ArbTopic"; }
  const char *GetKeyHint() const override { return "an Arb ID"; }
  void OnTimer() override;
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &, int) override { return this; }

  void SetArb(Arb *pair);
  Arb *GetArb() const { return m_pArb; }
  // A text of digits selects the pair at that position (from 1) of the
  // document's pairs in key order; any other the first whose id equals it
  // without regard to case. None for an empty text or without pairs.
  Arb *FindArb(const std::string &text);

private:
  void ResetSeen();

  Arb *m_pArb = nullptr;
  int m_GeneralSeqNum = 1;
  int m_Leg1WorkingSeqNum = 1;
  int m_Leg1ExecutedSeqNum = 1;
  int m_Leg2WorkingSeqNum = 1;
  int m_Leg2ExecutedSeqNum = 1;
  int m_SpreadSeqNum = 1;
  int m_LastLeg1Working = 0;
  int m_LastLeg1Executed = 0;
  int m_LastLeg2Working = 0;
  int m_LastLeg2Executed = 0;
  int m_LastState = 0;
  double m_LastSpread = 0;
  plat::FileTime m_LastCheck = 0;
};

} // namespace qel::rtd
