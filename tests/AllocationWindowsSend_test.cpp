// An allocation made in the allocation dialogs as the tool dialogs' area
// runs them for the blotter's allocate action, on the local test router and credit
// server: the chooser and the allocate-orders dialog are driven as a trader
// would, and what reaches the router is read back: the "Allocation"
// element in its Append parts to "ALLOC", then the order and share records
// to "AWY" cut at 176 characters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tools/windows/AllocateOrders.h"
#include "app/tools/windows/ChooseAllocate.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/BlotterActionsStation.h"
#include "tests/TradingDialogRolesOf.h"

namespace {

class AllocationWindowsSend : public testkit::BlotterActionsOnRouterTest {
protected:
  // The allocation dialogs over the document's roles, in the blotter logic's
  // slots.
  void UseFrameDialogs() {
    m_roles = std::make_unique<qel::TradingDialogRoles>(qel::TradingDialogRolesOf(*m_doc));
    m_customers = std::make_unique<qel::StationActionDialogViews>(*m_roles);
    m_frame = std::make_unique<qel::AllocateOrdersDialogs>(m_fakes.services, qel::AllocateOrdersRolesOf(*m_doc),
                                                           m_owner.GetSafeHwnd(), *m_customers);
    m_frame->Fill(m_dialogs);
  }
  // The chooser taken as the blotter filled it; then every order selected
  // and the shares added as given, and Allocate.
  void ScriptAllocation(const std::vector<std::pair<std::string, std::string>> &shares) {
    m_fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdOk); });
    m_fakes.dialogs.QueueScript([shares](plat::FakeSurface &s, plat::CDialogModel &) {
      using AO = qel::CAllocateOrders;
      s.Click(AO::kSelectAll);
      for (const auto &[account, amount] : shares) {
        s.Type(AO::kAccount, account);
        s.Type(AO::kAmount, amount);
        s.Click(AO::kAddCustomer);
      }
      s.Click(plat::kIdOk);
    });
  }
  // Finished orders of ACC1: 300 shares each, all executed.
  std::vector<qel::olvItem *> FinishedOrders(int first, int count, const std::string &symbol = "IBM") {
    std::vector<qel::olvItem *> rows;
    for (int sequence = first; sequence < first + count; ++sequence) {
      qel::olvItem *row = OpenOrder(sequence, symbol);
      if (!row)
        return {};
      row->GetOrder()->SetExecutedQuantity(300);
      rows.push_back(row);
    }
    return rows;
  }
  // The lines of a text record part after its count line, and the count it
  // gives.
  static std::vector<std::string> RecordLines(const std::string &body, int &count) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < body.size()) {
      const size_t end = body.find('\n', at);
      lines.push_back(body.substr(at, end == std::string::npos ? std::string::npos : end + 1 - at));
      at = end == std::string::npos ? body.size() : end + 1;
    }
    // Stamp and name, date, sequence, then branch, trader, kind and count.
    count = lines.size() > 3 ? std::atoi(lines[3].substr(lines[3].rfind(' ') + 1).c_str()) : -1;
    return lines.size() > 4 ? std::vector<std::string>(lines.begin() + 4, lines.end()) : std::vector<std::string>{};
  }

  plat::FakeWindowServices m_fakes;
  plat::CWndModel m_owner{m_fakes.services};
  std::unique_ptr<qel::TradingDialogRoles> m_roles;
  std::unique_ptr<qel::StationActionDialogViews> m_customers;
  std::unique_ptr<qel::AllocateOrdersDialogs> m_frame;
};

TEST_F(AllocationWindowsSend, DialogAllocationGoesAsElementPartsThenRecordsCutAt176) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ConnectCredit());
  for (const char *account : {"ACC1", "ACC2", "ACC3"})
    ASSERT_TRUE(MakeCustomer(account));
  UseFrameDialogs();
  // Enough orders that the element takes more than one message.
  const std::vector<qel::olvItem *> rows = FinishedOrders(100, 350);
  ASSERT_EQ(rows.size(), 350u);
  std::vector<std::pair<std::string, std::string>> shares;
  for (int i = 0; i < 6; ++i)
    shares.emplace_back(i % 2 ? "ACC3" : "ACC2", "17500");
  ScriptAllocation(shares);
  m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk, plat::kIdOk};
  const size_t before = m_router->Received().size();
  m_logic->AllocateSelectedOrders({rows.front()});
  // The share record goes last, in two parts.
  const auto shareParts = [&] {
    size_t parts = 0;
    for (const auto &sent : SentTo("AWY", before))
      parts += sent.body.find("LCL_MSG_ALOC_CS") != std::string::npos;
    return parts;
  };
  ASSERT_TRUE(m_loop.RunUntil([&] { return shareParts() >= 2; }, 30'000, 10)) << Seen(before);
  m_loop.RunPending();

  // The element, in parts marked "1OFn".."nOFn", each within one message.
  const auto element = SentTo("ALLOC", before);
  ASSERT_GE(element.size(), 2u) << Seen(before);
  std::string accounts;
  for (size_t i = 0; i < element.size(); ++i) {
    EXPECT_EQ(element[i].type, 'X');
    EXPECT_LE(element[i].body.size(), dov::kXmlChunkLimit);
    const std::string marker = "Append=\"" + std::to_string(i + 1) + "OF" + std::to_string(element.size()) + "\"";
    EXPECT_NE(element[i].body.find(marker), std::string::npos) << element[i].body.substr(0, 200);
    for (size_t at = element[i].body.find("Acct=\""); at != std::string::npos;
         at = element[i].body.find("Acct=\"", at + 1))
      accounts += element[i].body.substr(at + 6, 4) + " ";
  }
  EXPECT_EQ(accounts, "ACC2 ACC3 ACC2 ACC3 ACC2 ACC3 ");
  EXPECT_NE(element[0].body.find("AllocType=\"S\""), std::string::npos) << element[0].body.substr(0, 300);
  EXPECT_NE(element[0].body.find("TotQty=\"105000\""), std::string::npos) << element[0].body.substr(0, 300);

  // Then the order record and the share record, each part counting its own
  // lines and cut once it reaches 176 characters.
  std::vector<std::string> orderLines;
  std::vector<std::string> shareLines;
  for (const auto &part : SentTo("AWY", before)) {
    EXPECT_EQ(part.type, 'L');
    const bool orders = part.body.find("LCL_MSG_ALOC_OL") != std::string::npos;
    EXPECT_TRUE(orders || part.body.find("LCL_MSG_ALOC_CS") != std::string::npos) << part.body;
    int count = 0;
    const std::vector<std::string> lines = RecordLines(part.body, count);
    EXPECT_EQ(count, static_cast<int>(lines.size())) << part.body;
    ASSERT_FALSE(lines.empty()) << part.body;
    // A part is cut at the line that takes it to 176 characters, its count
    // (" %d\n") not reckoned.
    const size_t countText = std::to_string(count).size() + 2;
    EXPECT_LT(part.body.size() - countText - lines.back().size(), 176u) << part.body;
    (orders ? orderLines : shareLines).insert((orders ? orderLines : shareLines).end(), lines.begin(), lines.end());
  }
  ASSERT_EQ(orderLines.size(), 350u);
  EXPECT_EQ(orderLines[0].rfind("BQZ 100 IBM ", 0), 0u) << orderLines[0];
  EXPECT_EQ(orderLines[349].rfind("BQZ 449 IBM ", 0), 0u) << orderLines[349];
  ASSERT_EQ(shareLines.size(), 6u);
  EXPECT_EQ(shareLines[0], "ACC2 17500 00 TR1 2 NC-Prof\n");
  EXPECT_EQ(shareLines[5], "ACC3 17500 00 TR1 2 NC-Prof\n");
}

// The credit server passes an allocation within the receiving accounts'
// limits and refuses one to a stopped account: nothing of that one goes.
TEST_F(AllocationWindowsSend, CreditServerPassesOneDialogAllocationAndRefusesAnother) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(ConnectCredit());
  for (const char *account : {"ACC1", "ACC2", "ACC3", "ACC4"})
    ASSERT_TRUE(MakeCustomer(account));
  UseFrameDialogs();
  // Each case on a symbol of its own: the router echoes no allocation, so
  // the earlier order would be listed again.
  const struct {
    const char *what;
    const char *symbol;
    std::vector<std::pair<std::string, std::string>> shares;
    bool passes;
  } cases[] = {
      {"within the limits", "IBM", {{"ACC2", "100"}, {"ACC3", "200"}}, true},
      {"to a stopped account", "MSFT", {{"ACC4", "300"}}, false},
  };
  int sequence = 300;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<qel::olvItem *> rows = FinishedOrders(++sequence, 1, c.symbol);
    ASSERT_EQ(rows.size(), 1u);
    ScriptAllocation(c.shares);
    m_ports.notifier.answers = {plat::kIdOk, plat::kIdOk, plat::kIdOk};
    const size_t boxes = m_prompts.shown().size();
    const size_t before = m_router->Received().size();
    m_logic->AllocateSelectedOrders({rows[0]});
    if (c.passes) {
      ASSERT_TRUE(m_loop.RunUntil([&] { return SentTo("AWY", before).size() >= 2; }, 30'000, 10)) << Seen(before);
      m_loop.RunPending();
      const auto element = SentTo("ALLOC", before);
      ASSERT_EQ(element.size(), 1u) << Seen(before);
      EXPECT_NE(element[0].body.find("Acct=\"ACC3\""), std::string::npos) << element[0].body;
      EXPECT_EQ(element[0].body.find("Append="), std::string::npos) << element[0].body;
      continue;
    }
    m_loop.RunUntil([&] { return m_prompts.shown().size() > boxes; }, 30'000, 10);
    m_loop.RunPending();
    EXPECT_TRUE(SentTo("ALLOC", before).empty()) << Seen(before);
    EXPECT_TRUE(SentTo("AWY", before).empty()) << Seen(before);
    ASSERT_EQ(m_prompts.shown().size(), boxes + 1) << Seen(before);
    EXPECT_EQ(m_prompts.last().text.rfind(
                  "Tarv6 ALLOCATION REJECT: Allocation would cause credit limit to be exceeded - ACC4 (", 0),
              0u)
        << m_prompts.last().text;
  }
}

} // namespace
