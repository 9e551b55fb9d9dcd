// The option spreads in the running program: the spread import opens from
// its command once the document is up, past the credit-server gate, and the
// spreads' views, checks and ticket answer as the document would.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/ImportSpreadsCommand.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/spreads/SpreadTicketModel.h"
#include "app/trading/spreads/SpreadTicketSend.h"
#include "app/trading/windows/ImportOptionSpreads.h"
#include "app/trading/windows/OptionSpreadOrder.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {
namespace {

// Command 20406 opens the option spread import over the main window once
// the document is up: the in-house desk passes the credit-server gate and
// the window shows the document's branch. Any other branch is refused at the
// gate while the credit-limit server is down, and no window opens.
TEST_F(BarAppTest, TheSpreadImportOpensFromItsCommandOnceTheDocumentIsUp) {
  struct Case {
    const char *branch;
    bool opens;
  };
  for (const Case c : {Case{"BQZ", true}, Case{"NY1", false}}) {
    SCOPED_TRACE(c.branch);
    plat::ScopedPromptService scopedPrompts{fakes.prompt};
    // A replay signs nobody on: the branch, as the logon gives it.
    platform.init_from_debug_file = [branch = std::string(c.branch)](CBarDoc &doc, const std::string &) {
      doc.SetHomeBranch(branch);
    };
    dov::WriteIniString("Debug", "Trader", "jdoe");
    env_password = "pw";
    ASSERT_TRUE(Start());
    EXPECT_NE(FindWindowView<ImportOptionSpreadsWindow>(app->Document()->Ports().windows), nullptr);
    ASSERT_TRUE(app->Frame()->IsCommandEnabled(kCmdImportOptionSpreads));
    auto importRuns = [this] {
      return std::count_if(fakes.dialogs.runs().begin(), fakes.dialogs.runs().end(),
                           [](const auto &run) { return run.template_id == CImportOptionSpreads::kIdd; });
    };
    const auto before = importRuns();
    if (c.opens)
      fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
        EXPECT_EQ(s.GetText(CImportOptionSpreads::kCount), "0");
        EXPECT_EQ(s.GetText(CImportOptionSpreads::kBranch), c.branch);
        // Nothing imported yet: nothing to send.
        EXPECT_FALSE(s.IsEnabled(CImportOptionSpreads::kSend));
        EXPECT_TRUE(s.IsEnabled(CImportOptionSpreads::kImport));
        s.Click(plat::kIdCancel);
      });
    fakes.prompt.Clear();
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdImportOptionSpreads, 0), 0);
    EXPECT_EQ(importRuns() - before, c.opens ? 1 : 0);
    if (!c.opens)
      EXPECT_EQ(fakes.prompt.last().text, ImportSpreadsCommand::kRefusedText);
    app->ExitInstance();
    app.reset();
  }
}

// The spread roles answer as the document does: the ticket's validation,
// asking the program's own roles, is refused by the document's share limit
// with the document's box; a quantity the check cannot carry is refused
// without one; the import reads the document's limit settings.
TEST_F(BarAppTest, TheSpreadRolesRefuseAsTheDocumentWould) {
  dov::WriteIniString("Input", "SingleOrderLimit", "1000");
  dov::WriteIniString("Input", "DisallowAboveLimit", "1");
  dov::WriteIniString("Debug", "Trader", "jdoe");
  plat::ScopedPromptService scopedPrompts{fakes.prompt};
  platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) { doc.SetHomeBranch("NY1"); };
  env_password = "pw";
  ASSERT_TRUE(Start());
  // The spreads' area offers the views to the windows.
  DocumentWindows *windows = app->Document()->Ports().windows;
  ASSERT_NE(windows, nullptr);
  auto *views = FindWindowView<SpreadTicketWindowView>(windows);
  auto *importChecks = FindWindowView<SpreadImportView>(windows);
  auto *import = FindWindowView<SpreadImportStation>(windows);
  ASSERT_NE(views, nullptr);
  ASSERT_NE(importChecks, nullptr);
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(importChecks->GetSingleOrderLimit(), 1000);
  EXPECT_TRUE(import->DisallowAboveLimit());
  EXPECT_EQ(views->TicketStation().GetBranch(), "NY1");

  const std::string limitText = "Spread quantity multiplier exceeds your quantity limit.";
  fakes.prompt.Clear();
  EXPECT_TRUE(views->TicketChecks().CheckShareLimit(1000, limitText));
  EXPECT_TRUE(fakes.prompt.shown().empty());
  EXPECT_FALSE(views->TicketChecks().CheckShareLimit(int64_t{1} << 40, limitText));
  EXPECT_TRUE(fakes.prompt.shown().empty());

  SpreadTicketModel model;
  model.m_strUnderlying = "IBM";
  model.limitPrice = "0.25";
  model.debit = true;
  model.multiplier = 11; // 1100 shares
  SpreadTicketPorts ports{.station = views->TicketStation(),
                          .checks = views->TicketChecks(),
                          .engine = views->TicketEngine(),
                          .quotes = views->TicketQuotes(),
                          .sends = views->TicketSends(),
                          .notices = app->Document()->Modules().Find<SendRole>()->Host(),
                          .ids = views->TicketIds(),
                          .localCredit = views->TicketLocalCredit(),
                          .creditServer = views->TicketCreditServer()};
  const SpreadTicketVerdict verdict = ValidateOrder(model, ports);
  EXPECT_FALSE(verdict.ok);
  EXPECT_EQ(verdict.focus, SpreadTicketControl::Multiplier);
  ASSERT_EQ(fakes.prompt.shown().size(), 1u);
  EXPECT_EQ(fakes.prompt.last().text, limitText + "\nYour order will not be sent.");
  EXPECT_EQ(fakes.prompt.last().caption, "QEL Quantity Limit Error!");

  // The ticket window opens by its kind over the same roles.
  EXPECT_TRUE(windows->Open(kOptionSpreadOrderKind, std::string("IBM")).opened);
  auto *tickets = dynamic_cast<OptionSpreadTicketKeeper *>(FindWindowView<OptionSpreadTickets>(windows));
  ASSERT_NE(tickets, nullptr);
  ASSERT_NE(tickets->Ticket(), nullptr);
  EXPECT_EQ(tickets->Ticket()->Model().m_strUnderlying, "IBM");
  EXPECT_EQ(tickets->Ticket()->Model().m_strBranch, "NY1");
}

} // namespace
} // namespace qel
