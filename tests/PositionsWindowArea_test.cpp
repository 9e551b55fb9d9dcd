// The positions' window area on a document logged on to the test router:
// connected through the window areas' lifecycle with the roles the program's
// start-up finds, its views answer from the document's modules, and they go
// when the area closes.
#include "app/positions/windows/PositionsWindowArea.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/windows/AccountDetail.h"
#include "app/positions/windows/CustomerPLViews.h"
#include "app/positions/windows/RiskAnalysisKinds.h"
#include "app/positions/windows/RiskReportDlg.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "tests/testkit/document/DocumentOnRouter.h"

namespace qel {
namespace {

class PositionsWindowAreaOnRouter : public testkit::DocumentOnRouter {};

// The trader's customer is known to the account detail and to the P/L
// windows' credit panel, as it is to the send path's account checks; an
// account of another trader, or none, is not. The kinds are registered,
// the risk commands added, and at the close the windows that read the
// area's stations close before every view and command is taken back.
TEST_F(PositionsWindowAreaOnRouter, ItsViewsAnswerFromTheDocumentsRolesUntilItCloses) {
  m_doc->Appliers().OnTraderCustomerListMessage("TRCUST ABC TRADER1 ACC1");
  ASSERT_TRUE(m_doc->IsMyCustomer("ACC1"));
  AreaHostOverPort host(FindWindowAreaRoles(*m_doc), m_ports.windows);
  WindowAreas areas;
  areas.Add(std::make_unique<PositionsWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();

  AccountDetailView *detail = host.views.Find<AccountDetailView>();
  CustomerPLCreditView *credit = host.views.Find<CustomerPLCreditView>();
  ASSERT_NE(detail, nullptr);
  ASSERT_NE(credit, nullptr);
  ASSERT_NE(host.views.Find<RiskAnalysisView>(), nullptr);
  const struct {
    const char *account;
    bool known;
  } cases[] = {{"ACC1", true}, {"THEIRS", false}, {"", false}};
  for (const auto &c : cases) {
    EXPECT_EQ(detail->IsMyAccount(c.account), c.known) << c.account;
    EXPECT_EQ(detail->IsKnownAccount(c.account), c.known) << c.account;
    EXPECT_EQ(credit->IsKnownAccount(c.account), c.known) << c.account;
  }
  EXPECT_EQ(detail->BaseCurrency(), "USD");
  EXPECT_EQ(detail->DetailPositions(), &m_doc->Positions());
  EXPECT_NE(host.kinds.Find(kAccountDetailKind.text), nullptr);
  EXPECT_NE(host.kinds.Find(kRiskAnalysisKind.text), nullptr);
  EXPECT_TRUE(host.commands[kCmdQelRiskAnalysis]);
  EXPECT_TRUE(host.commands[kCmdTarv6RiskAnalysis]);

  m_ports.windows.closed.clear();
  areas.Close();
  EXPECT_EQ(m_ports.windows.closed,
            (std::vector<std::string>{kRiskAnalysisKind.text, kTarv6RiskAnalysisKind.text, kAccountDetailKind.text}));
  EXPECT_EQ(host.views.Find<AccountDetailView>(), nullptr);
  EXPECT_EQ(host.views.Find<CustomerPLCreditView>(), nullptr);
  EXPECT_EQ(host.views.Find<RiskAnalysisView>(), nullptr);
  EXPECT_FALSE(host.commands[kCmdQelRiskAnalysis]);
}

} // namespace
} // namespace qel
