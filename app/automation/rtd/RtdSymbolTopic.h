#pragma once
// The live quote of one security as the spreadsheet sees it: prices, sizes,
// volume, open interest and, for options, implied volatilities and deltas.
// Reached with "Symbol" (or "Stock", "Quote") and the symbol, or a number
// that picks a security by its place in the document's list. A further text
// may name an account: the leaf is then that account's position in the
// symbol. Values are read from the security when asked; only the sequence
// numbers are kept, the price number moving with every quote change the
// manager passes on.
#include <string>
#include <vector>

#include "app/automation/rtd/RtdTopic.h"

namespace qel {
class Security;
} // namespace qel

namespace qel::rtd {

class RTD_PositionTopic;

class RTD_SymbolTopic : public RTD_Topic {
public:
  enum Prop : int {
    kName = -1,
    kBidPrice = -2,
    kAskPrice = -3,
    kLastPrice = -4,
    kBidSize = -5,
    kAskSize = -6,
    kTick = -7,
    kHighPrice = -8,
    kLowPrice = -9,
    kClosePrice = -10,
    kCumulativeVolume = -11,
    kVWAP = -12,
    kOpenPrice = -13,
    kRemarks = -14,
    kNetChange = -15,
    kSecurityName = -16,
    kCurrency = -17,
    kSymbol = -18,
    kOpenInterest = -19,
    kVolatility = -20,
    kAskVolatility = -21,
    kBidVolatility = -22,
    kAskDelta = -23,
    kBidDelta = -24,
    kHelp = -25,
  };
  // Gathering looks at this many accounts and positions of each at most.
  static constexpr int kMaxAccounts = 99;
  static constexpr int kMaxPositions = 599;

  RTD_SymbolTopic(const std::string &name, RTD_Topic *parent, int index);
  ~RTD_SymbolTopic() override;

  // Lets the manager go; the name and the security stay.
  void Clear() override;
  std::string GetPropName(int index) override;
  int GetPropIndex(const std::string &text) override;
  void GetPropData(int index, RtdValue &value) override;
  int GetPropSeqNum(int index) override;
  std::string GetTypeName() const override { return "RTD_SymbolTopic"; }
  void OnPriceChange() override;
  Security *GetSec() override { return m_pSec; }
  void PutSecurity(Security *security) override;
  RTD_Topic *FindOrAddLeafTopic(const std::vector<std::string> &texts, int position) override;

  void GatherPositions();
  void AddPosition(RTD_PositionTopic *position);
  const std::vector<RTD_PositionTopic *> &Positions() const { return m_Positions; }
  bool IsAttached() const { return m_Attached; }

private:
  // Binds the security of the name when none is, and makes sure the
  // manager passes its quote changes on.
  void Attach();
  void Detach();

  Security *m_pSec = nullptr;
  std::vector<RTD_PositionTopic *> m_Positions;
  int m_NameSeqNum = 1;
  int m_PriceSeqNum = 1;
  bool m_Attached = false;
};

} // namespace qel::rtd
