#pragma once
// What the account detail window reads of the station, answered from the
// document: the customer positions, the trader's accounts, the base
// currency and its rates, the portfolio-margin switch and customer records,
// and the credit-limit processor's records and time stamp.
#include <string>

#include "app/positions/windows/AccountDetail.h"

namespace qel {

class CBarDoc;
class FoundationHost;
class PMAReportServices;
struct DocumentSettings;

class FrameAccountDetail final : public AccountDetailView {
public:
  // "Account &Detail..." of the P/L menu.
  static constexpr int kCommand = 20066;

  // positions and risk may be null (none in the station).
  FrameAccountDetail(CBarDoc &doc, FoundationHost &foundation, const DocumentSettings &settings,
                     CustomerPositionCollection *positions, PMAReportServices *risk)
      : m_doc(doc), m_foundation(foundation), m_settings(settings), m_positions(positions), m_risk(risk) {}

  CustomerPositionCollection *DetailPositions() override { return m_positions; }
  bool IsMyAccount(const std::string &name) override;
  bool IsKnownAccount(const std::string &name) override;
  std::string BaseCurrency() override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  bool IsPortfolioMarginAccount(const std::string &account) override;
  bool HasCreditProcessor() override;
  dov::CTarv6Account *FindServerAccount(const std::string &name) override;
  plat::FileTime ServerTimeStamp() override;

private:
  CBarDoc &m_doc;
  FoundationHost &m_foundation;
  const DocumentSettings &m_settings;
  CustomerPositionCollection *m_positions;
  PMAReportServices *m_risk;
};

} // namespace qel
