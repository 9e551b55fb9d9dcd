#pragma once
// One account's position in one symbol as the spreadsheet sees it: its
// size, today's trading, average prices and the start-of-day position, with
// today's executed sides below it ("Buy", "Sell", "SellShort",
// "BuyToCover"), its orders ("Order", number) and its execution reports
// ("Report", number). It hangs under an account topic, addressed by symbol
// or number; symbol topics lead to it too. The figures are the customer
// positions' (CustomerPositionItem), read when asked.
#include <string>
#include <vector>

#include "app/automation/rtd/RtdTopic.h"
#include "platform/core/Types.h"

namespace qel {
class CustomerPosition;
class CustomerPositionItem;
class DotOrder;
} // namespace qel

namespace qel::rtd {

// What a position topic asks of the account topic it hangs under.
class PositionOwner {
public:
  // The account's positions; none while the account is unknown.
  virtual CustomerPosition *GetAccount() = 0;
  // A position below changed its figures in the pass that took seq.
  virtual void OnPositionChanged(int seq) = 0;

protected:
  ~PositionOwner() = default;
};

// The side an order's executions count for: 'B' buy, 'c' buy to cover, 's'
// short sale ("SSHRT" exactly, any case), else the first character of the
// side text ('S' for "SL", "SL PLUS", "SSHRT EXEMPT").
char SideClassOf(DotOrder &order);
// "Buy", "Sell", "SellShort", "BuyToCover"; empty for any other.
const char *SideName(char side);

class RTD_PositionTopic : public RTD_Topic {
public:
  enum Prop : int {
    kName = -1,
    kPosition = -2,
    kIntraDayPosition = -3,
    kIntraDayMoney = -4,
    kIntraDayAvgPrice = -5,
    kAvgPrice = -6,
    kStartingPosition = -7,
    kSymbol = -8,
    kOrder = -9,
    kAccount = -10,
    kReport = -11,
    kHelp = -12,
  };
  // Orders and reports are bound again at most this often.
  static constexpr plat::FileTime kBindInterval = 30'000'000; // 3 s

  RTD_PositionTopic(const std::string &name, RTD_Topic *parent, int index);
  ~RTD_PositionTopic() override;

  void Clear() override;
  void ClearSubTopics() override;
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_PositionTopic"; }
  const char *GetKeyHint() const override { return "Buy, Sell, SellShort, BuyToCover"; }
  void OnTimer() override;
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) override;

  // The bound item, else the one the account holds under the name (or at
  // the position "#n" names); none for a free slot or an unknown account.
  CustomerPositionItem *GetCustomerPositionItem();
  void SetCustomerPositionItem(CustomerPositionItem *item);
  void UpdateSides();
  void AddSide(const char *name, char side);
  void BindOrders();
  void BindReports();
  void CheckChanges();

  // Side topics that hold a side.
  int CountSides() const;
  RTD_TopicCollection &Sides() { return m_Sides; }
  RTD_TopicCollection &Reports() { return m_Reports; }
  RTD_TopicCollection &Orders() { return m_Orders; }

private:
  PositionOwner *Owner() const;

  RTD_TopicCollection m_Sides;
  RTD_TopicCollection m_Reports;
  RTD_TopicCollection m_Orders;
  CustomerPositionItem *m_pItem = nullptr;
  plat::FileTime m_LastOrderBind = 0;
  plat::FileTime m_LastReportBind = 0;
  // -1 to -7, then -11.
  int m_NameSeqNum = 1;
  int m_PositionSeqNum = 1;
  int m_IntraDayPositionSeqNum = 1;
  int m_IntraDayMoneySeqNum = 1;
  int m_IntraDayAvgPriceSeqNum = 1;
  int m_AvgPriceSeqNum = 1;
  int m_StartingPositionSeqNum = 1;
  int m_ReportSeqNum = 1;
  double m_LastPosition = 0;
  double m_LastIntraDayPosition = 0;
  double m_LastIntraDayMoney = 0;
  double m_LastIntraDayAvgPrice = 0;
  double m_LastAvgPrice = 0;
  double m_LastStartingPosition = 0;
};

class RTD_PositionSideTopic : public RTD_Topic {
public:
  RTD_PositionSideTopic(const std::string &name, RTD_Topic *parent, int index);

  void Clear() override;
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_PositionSideTopic"; }
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &, int) override { return this; }

  // With an item or a side: binds both and names the topic after the side;
  // with neither: unbinds.
  void SetSide(CustomerPositionItem *item, char side);
  void CheckChanges();
  char GetSide() const { return m_Side; }

private:
  struct Totals {
    int64_t quantity = 0;
    double money = 0;
  };
  CustomerPositionItem *Item();
  Totals Sum();

  char m_Side = 0;
  CustomerPositionItem *m_pItem = nullptr;
  int m_NameSeqNum = 1;
  int m_QuantitySeqNum = 1;
  int m_AvgPriceSeqNum = 1;
  int m_CreatedSeqNum = 1;
  int64_t m_LastQuantity = 0;
  double m_LastAvgPrice = 0;
};

} // namespace qel::rtd
