#include "app/ui/windows/CustomerPage.h"

#include <gtest/gtest.h>

#include <tuple>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using CustomerPageWindow = CPageCustomer;

class CustomerFakeStation : public CustomerPageView {
public:
  std::vector<std::string> CustomerChoices() override { return choices; }
  bool IsMyCustomer(const std::string &account) override { return account.rfind("NOPE", 0) != 0; }
  std::vector<CustomerOverride> CustomerOverrides() override { return overrides; }
  std::vector<std::string> PropAccounts() override { return prop; }
  void SetCustomerListMax(int given) override {
    max = given;
    calls.push_back("max");
  }
  void ReplaceCustomerChoices(const std::vector<std::string> &accounts) override {
    choices = accounts;
    calls.push_back("choices");
  }
  void SetDefaultCustomer(CustomerDefault which, const std::string &account) override {
    calls.push_back("default" + std::to_string(static_cast<int>(which)) + ":" + account);
  }
  void ReplaceCustomerOverrides(const std::vector<CustomerOverride> &given) override {
    overrides = given;
    calls.push_back("overrides");
  }
  void SetCostOfPosition(bool on) override { calls.push_back(on ? "cost+" : "cost-"); }
  void ReplacePropAccounts(const std::vector<std::string> &added, const std::vector<std::string> &kept) override {
    propAdded = added;
    prop = kept;
    calls.push_back("prop");
  }

  std::vector<std::string> choices = {"ACC1", "ACC2"};
  std::vector<CustomerOverride> overrides = {{"IBM", "ACC2"}};
  std::vector<std::string> prop = {"PROP1"};
  std::vector<std::string> propAdded;
  int max = 0;
  std::vector<std::string> calls;
};

class CustomerPageTest : public ::testing::Test {
protected:
  CustomerPageTest() { fakes.services.SetLoop(&loop); }
  void Open() {
    page = MakeSettingsPage<CustomerPageWindow>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(CustomerPageWindow::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  std::vector<std::string> Items(int list) const {
    std::vector<std::string> items;
    for (int i = 0; i < surface->GetCount(list); ++i)
      items.push_back(surface->GetItemText(list, i));
    return items;
  }
  std::string Chosen(int list) const {
    const int item = surface->GetCurSel(list);
    return item >= 0 ? surface->GetItemText(list, item) : std::string("<none>");
  }
  void AddCustomer(const std::string &account) {
    surface->Type(CustomerPageWindow::kCustomerEdit, account);
    surface->Click(CustomerPageWindow::kCustomerAdd);
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  CustomerFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<CustomerPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  CustomerPageWindow *page = nullptr;
};

TEST(CustomerPageRules, ListMaxMarkupStepsAndKeptPropAccounts) {
  std::string refusal;
  for (const char *good : {"1", "500", " 20 "})
    EXPECT_TRUE(CustomerPageModel::ListMax(good, refusal)) << good;
  for (const char *bad : {"0", "501", "", "many"}) {
    EXPECT_FALSE(CustomerPageModel::ListMax(bad, refusal)) << bad;
    EXPECT_EQ(refusal, "Enter an integer between 1 and 500.");
  }
  const std::tuple<const char *, bool, const char *> steps[] = {
      {"0.01", true, "0.02"}, {"0.05", true, "0.05"}, {"0.01", false, "0"}, {"0", false, "0"}, {"", true, "0.01"},
  };
  for (const auto &[text, up, stepped] : steps)
    EXPECT_EQ(CustomerPageModel::StepMarkup(text, up), stepped) << text << up;
  EXPECT_EQ(CustomerPageModel::KeptPropAccounts(" P1 |" + std::string(21, 'A') + "|A/B|P_2-X||"),
            (std::vector<std::string>{"P1", "P_2-X"}));
}

TEST_F(CustomerPageTest, OpensWithTheStationsListsAndTheStoredDefaults) {
  dov::WriteIniString("Input", "DefaultCustomer", "acc2");
  dov::WriteIniString("Input", "DefaultFXCustomer", "GONE");
  Open();
  EXPECT_EQ(surface->GetTitle(), "Customer");
  EXPECT_EQ(surface->GetText(CustomerPageWindow::kListMax), "500");
  EXPECT_EQ(Items(CustomerPageWindow::kCustomerList), (std::vector<std::string>{"ACC1", "ACC2"}));
  EXPECT_EQ(Items(CustomerPageWindow::kOptionDefault), (std::vector<std::string>{"", "ACC1", "ACC2"}));
  EXPECT_EQ(Chosen(CustomerPageWindow::kStockDefault), "ACC2");
  EXPECT_EQ(Chosen(CustomerPageWindow::kOptionDefault), "");
  EXPECT_EQ(Chosen(CustomerPageWindow::kCurrencyDefault), "<none>");
  EXPECT_EQ(page->overrides().CellText(0, 1), "ACC2");
  // Without the desk book queue the proprietary accounts are hidden.
  EXPECT_FALSE(surface->IsVisible(CustomerPageWindow::kPropList));
  EXPECT_FALSE(surface->IsEnabled(CustomerPageWindow::kMarkup));
  EXPECT_EQ(surface->GetText(CustomerPageWindow::kMarkup), "0.01");
  EXPECT_FALSE(page->IsModified());
}

TEST_F(CustomerPageTest, CustomersAreAddedRefusedAndDeleted) {
  Open();
  surface->Type(CustomerPageWindow::kListMax, "3");
  struct Case {
    std::string typed;
    std::string box; // empty: added
  };
  const Case cases[] = {
      {" ACC3 ", ""},
      {"ACC4", "Maximum number of customers in list.  Please delete an existing entry before selecting 'Add'."},
  };
  for (const Case &c : cases) {
    AddCustomer(c.typed);
    if (!c.box.empty())
      EXPECT_EQ(fakes.prompt.last().text, c.box) << c.typed;
  }
  EXPECT_EQ(Items(CustomerPageWindow::kCustomerList), (std::vector<std::string>{"ACC1", "ACC2", "ACC3"}));
  EXPECT_EQ(Items(CustomerPageWindow::kStockDefault), (std::vector<std::string>{"", "ACC1", "ACC2", "ACC3"}));
  surface->Type(CustomerPageWindow::kListMax, "10");
  AddCustomer("NOPE1");
  EXPECT_EQ(fakes.prompt.last().text, "You are not authorized to trade in this customer account.");
  AddCustomer("acc1");
  EXPECT_EQ(fakes.prompt.last().text, "The customer 'ACC1' already exists in the customer list");
  AddCustomer("A|B");
  EXPECT_EQ(fakes.prompt.last().text, "An account may not hold ',' or '|'.");

  surface->Choose(CustomerPageWindow::kCustomerList, 0);
  surface->Click(CustomerPageWindow::kCustomerDelete);
  EXPECT_EQ(Items(CustomerPageWindow::kCustomerList), (std::vector<std::string>{"ACC2", "ACC3"}));
  EXPECT_EQ(Items(CustomerPageWindow::kCurrencyDefault), (std::vector<std::string>{"", "ACC2", "ACC3"}));

  // Delete All keeps the chosen defaults in the list; the combos keep every entry.
  surface->Choose(CustomerPageWindow::kStockDefault, 2);
  surface->Click(CustomerPageWindow::kCustomerDeleteAll);
  EXPECT_EQ(Items(CustomerPageWindow::kCustomerList), (std::vector<std::string>{"ACC3"}));
  EXPECT_EQ(surface->GetCount(CustomerPageWindow::kOptionDefault), 3);
  EXPECT_TRUE(page->IsModified());
}

TEST_F(CustomerPageTest, ApplyWritesInOrderRebuildsTheListsAndRefusesABadMarkup) {
  dov::WriteIniString("Rir", "UseBookQueue", "1");
  dov::WriteIniString("QelBook", "EnableRisklessRealtimeFill", "1");
  dov::WriteIniString("Input", "ActPrincipalAccount", "PROP1");
  Open();
  EXPECT_TRUE(surface->IsVisible(CustomerPageWindow::kPropList));
  EXPECT_EQ(Chosen(CustomerPageWindow::kPrincipal), "PROP1");
  surface->Type(CustomerPageWindow::kPropEdit, "P/2");
  surface->Click(CustomerPageWindow::kPropAdd);
  surface->Type(CustomerPageWindow::kOverrideSymbol, "MSFT");
  surface->Type(CustomerPageWindow::kOverrideAccount, "ACC1");
  surface->Click(CustomerPageWindow::kOverrideAdd);
  surface->Type(CustomerPageWindow::kOverrideSymbol, "ibm");
  surface->Type(CustomerPageWindow::kOverrideAccount, "ACC1");
  surface->Click(CustomerPageWindow::kOverrideAdd);
  EXPECT_EQ(page->OverrideRows(), (std::vector<CustomerOverride>{{"IBM", "ACC2"}, {"MSFT", "ACC1"}}));
  surface->Choose(CustomerPageWindow::kOptionDefault, 1);
  for (int i = 0; i < 6; ++i)
    surface->Spin(CustomerPageWindow::kMarkupSpin, true);
  EXPECT_EQ(surface->GetText(CustomerPageWindow::kMarkup), "0.05");

  surface->Type(CustomerPageWindow::kMarkup, "0.06");
  EXPECT_FALSE(page->Apply());
  EXPECT_EQ(fakes.prompt.last().text, "Please enter a markup between 0.00 and 0.05.");
  EXPECT_EQ(page->LastApply().keysWritten,
            (std::vector<std::string>{
                "Input/CustomerListMax", "Input/Customers", "Input/DefaultCustomer", "Input/DefaultOptionCustomer",
                "Input/DefaultFXCustomer", "Input/DoNotAutoAddCustomers", "Input/DefaultCustomerOverrides",
                "PLWindow/CostOfPositionEnabled", "Input/PropAccounts", "Input/ActPrincipalAccount"}));
  EXPECT_EQ(station.calls, (std::vector<std::string>{"max", "choices", "default0:", "default1:ACC1",
                                                     "default2:", "overrides", "cost-", "prop"}));
  EXPECT_EQ(dov::GetIniString("Input", "Customers", ""), "ACC1|ACC2|");
  EXPECT_EQ(dov::GetIniString("Input", "DefaultCustomerOverrides", ""), "IBM,ACC2|MSFT,ACC1|");
  // A proprietary account with a slash is stored but not kept.
  EXPECT_EQ(dov::GetIniString("Input", "PropAccounts", ""), "P/2|PROP1|");
  EXPECT_EQ(station.propAdded, (std::vector<std::string>{"P/2", "PROP1"}));
  EXPECT_EQ(station.prop, (std::vector<std::string>{"PROP1"}));

  surface->Type(CustomerPageWindow::kMarkup, "0.03");
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  EXPECT_EQ(dov::GetIniString("QelBook", "DefaultMarkup", ""), "0.03");
  EXPECT_TRUE(OpenCustomerPage(context));
}

} // namespace
} // namespace qel
