/*
 * Builds a complete desk environment before each test, so that a test body can open a desk, select
 * a route, type levels and check the fakes. Two hosts are involved: m_quoteHost serves the quote
 * register and owns the securities, while m_host serves the desk itself. They share no data, so a
 * setting that matters to both has to be made in each. Desks are opened from the same register,
 * templates and desk list, which lets a test look at how several of them interact.
 */
#pragma once
// Tests: a station with one basket template "SPYB.BSK" on the underlying SPY
// (IBM 100, MSFT 200, cap weighted with delta 10), quoted securities, three
// streaming quote templates and the desk list, and desks opened on it.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"
#include "app/tools/baskets/testing/FakeStreamingQuoteHost.h"
#include "app/tools/baskets/testing/FakeStreamingQuotesDesk.h"
#include "platform/core/Clock.h"

namespace qel {

class MapQuoteTemplateSettings : public StreamingQuoteTemplateSettings {
public:
  std::string GetIniString(const std::string &section, const std::string &key,
                           const std::string &defaultValue) override {
    const auto found = values.find({section, key});
    return found == values.end() ? defaultValue : found->second;
  }
  bool WriteIniString(const std::string &section, const std::string &key, const std::string &value) override {
    values[{section, key}] = value;
    return true;
  }
  std::map<std::pair<std::string, std::string>, std::string> values;
};

class StreamingQuotesDeskFixture : public ::testing::Test {
protected:
  StreamingQuotesDeskFixture() {
    // Matches the default branch "NY" of m_host. A test that changes one usually has to change the
    // other, since neither reads from its counterpart.
    m_quoteHost.myBranches = {"NY"};
    // The list deliberately mixes an empty name and one with a suffix in among the plain routes,
    // so the desk's handling of both is exercised.
    m_host.routeNames = {"ARCA", "", "ARCAQTS (MM)", "NSDQ"};
    m_host.customers = {"ACC1", "ACC2"};
    m_host.masterAccounts = {"MA1"};
    m_host.defaultCustomer = "ACC1";
    Quote("SPY", 500.00, 500.50, 500.25);
    Quote("IBM", 10.00, 10.50, 10.20);
    Quote("MSFT", 20.00, 20.50, 20.25);
    AddQuoteTemplate(
        "Template0", "Wide",
        {{{0.05, 0.06, 500, 600}, {0.10, 0.12, 1000, 1000}, {0.20, 0.25, 200, 300}, {0.30, 0.35, 400, 400}}}, 3);
    AddQuoteTemplate("Template1", "Basic", {{{0.05, 0.05, 500, 500}, {}, {}, {}}}, -1);
    AddQuoteTemplate("Template10", "Offer only", {{{0, 0.05, 0, 500}, {}, {}, {}}}, -1);
  }

  // Static, so it can run in the initialiser of m_template without touching other members. Each
  // call makes a new template. Only the name and underlying vary: "SPY" gives "SPYB.BSK", and the
  // items are IBM 100 and MSFT 200 for any underlying.
  static std::shared_ptr<BasketTemplate> MakeBasketTemplate(const std::string &underlying) {
    auto t = std::make_shared<BasketTemplate>();
    t->m_name = underlying + "B.BSK";
    t->m_description = "Index basket";
    t->m_underlying = underlying;
    t->m_customer = "ACC1";
    t->m_currency = "USD";
    t->m_divisor = 4;
    t->m_delta = 10;
    t->m_weighting = kCapWeighted;
    t->AddItem("IBM", 100);
    t->AddItem("MSFT", 200);
    return t;
  }

  // Calling it again for a symbol changes the existing security in place, as a price update would.
  // Just the three prices are set; through the returned reference a test can also set mid, vwap or
  // the currency.
  QuotedSecurity &Quote(const std::string &symbol, double bid, double ask, double last) {
    QuotedSecurity &security = m_quoteHost.securities.Add(symbol);
    security.bid = bid;
    security.ask = ask;
    security.last = last;
    return security;
  }

  StreamingQuoteTemplate &AddQuoteTemplate(const std::string &key, const std::string &name,
                                           const StreamingQuoteLevels &levels, int32_t cents) {
    auto quoteTemplate = std::make_unique<StreamingQuoteTemplate>(key);
    quoteTemplate->m_strName = name;
    quoteTemplate->m_levels = levels;
    quoteTemplate->m_nNeverImproveCents = cents;
    // Ownership moves to the collection, so the fields are filled in beforehand and the reference
    // comes from Add. Through it a test can alter the template later.
    return *m_templates.Add(std::move(quoteTemplate));
  }

  StreamingQuotesDesk::Services Services() {
    // Designated initialisers have to follow the order in which Services declares its members, so
    // new entries cannot be placed freely.
    return {.host = StreamingQuotesDeskRoles::Of(m_host),
            .prompts = m_prompts,
            .floatingOrders = m_orders,
            .quotes = m_register,
            .quoteTemplates = m_templates,
            .desks = m_desks};
  }

  // A desk opened on its window and listed, as the basket manager opens one.
  std::unique_ptr<StreamingQuotesDesk> Open(std::shared_ptr<const BasketTemplate> basketTemplate,
                                            plat::WindowId window = 77) {
    // The caller owns the desk, while the list gets only a raw pointer to it. The desk is
    // initialised on its window before it is listed. Tests with several desks should pass
    // different windows, because m_host.advised tells entries apart by window and symbol.
    auto desk = std::make_unique<StreamingQuotesDesk>(Services(), std::move(basketTemplate), "");
    desk->OnInitDialog(window);
    m_desks.Add(desk.get());
    return desk;
  }
  std::unique_ptr<StreamingQuotesDesk> Open() { return Open(m_template); }

  // The route entry of the text, selected as the user would.
  static void SelectRoute(StreamingQuotesDesk &desk, const std::string &text) {
    const auto &entries = desk.Control(sqdesk::kRoute).entries;
    const auto found = std::find(entries.begin(), entries.end(), text);
    // ASSERT_NE needs a function returning void and leaves only this helper. The calling test
    // carries on after the failure unless it checks HasFatalFailure().
    ASSERT_NE(found, entries.end()) << text;
    // The desk is told the position in the list and not the text: the second entry is passed as 1.
    // Where a text occurs twice, the first one is selected.
    desk.OnRouteSelChange(static_cast<int32_t>(found - entries.begin()));
    desk.ArrangeQuoteInputs();
  }
  static void SelectTemplate(StreamingQuotesDesk &desk, const std::string &name) {
    const auto &entries = desk.Control(sqdesk::kTemplate).entries;
    const auto found = std::find(entries.begin(), entries.end(), name);
    ASSERT_NE(found, entries.end()) << name;
    desk.OnTemplateSelChange(static_cast<int32_t>(found - entries.begin()));
  }
  // The level counts from 0 and must be a valid index into kLevels. The desk is notified after
  // each of the four fields, so it sees the half-filled states in between, as it would with a user
  // typing.
  static void Type(StreamingQuotesDesk &desk, int32_t level, const std::string &bid, const std::string &offer,
                   const std::string &bidSize, const std::string &offerSize) {
    const sqdesk::LevelIds &ids = sqdesk::kLevels[static_cast<size_t>(level)];
    desk.OnEditChange(ids.bidAmount, bid);
    desk.OnEditChange(ids.offerAmount, offer);
    desk.OnEditChange(ids.bidSize, bidSize);
    desk.OnEditChange(ids.offerSize, offerSize);
  }

  plat::FakeClock m_clock;
  // Declared right after the clock it refers to and ahead of everything else, so both exist before
  // the other members are built and outlast them.
  plat::ScopedClock m_scopedClock{m_clock};
  FakeStreamingQuoteHost m_quoteHost;
  // Takes m_quoteHost, and m_templates below takes m_templateSettings, so each has to be declared
  // after the member it is given.
  StreamingQuoteCollection m_register{m_quoteHost, nullptr};
  FakeStreamingQuotesDeskHost m_host;
  ScriptedDeskPrompts m_prompts;
  FakeStreamingFloatingOrders m_orders;
  MapQuoteTemplateSettings m_templateSettings;
  StreamingQuoteTemplateCollection m_templates{m_templateSettings};
  StreamingQuotesDeskList m_desks;
  // Held as const, so tests that need a different template call MakeBasketTemplate, change the
  // result and pass it to Open.
  std::shared_ptr<const BasketTemplate> m_template = MakeBasketTemplate("SPY");
};

} // namespace qel
