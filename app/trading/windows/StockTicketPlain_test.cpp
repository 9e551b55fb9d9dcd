// The plain send of the stock tickets: the shared steps (route, max show,
// peg and discretion, booth, no route away, self locate) as a table, the
// order text's header, lines and words, a master's child extra text and
// parameter block, and the send itself: questions, stops and what reaches
// the document or the master.
#include "app/trading/windows/StockTicketPlain.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/ui/context/testing/QuietTicketChecks.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// Stands in for the order-entry side of the send. Settings, the self-locating accounts, known
// templates, the exchange letter, the booth id and the document's answer are set per test, while
// `calls`, `texts` and `links` record what the send asked for or handed over. The other members
// give fixed, harmless answers, so a result can be traced to the form and these fields.
class StockTicketPlainEntry : public OrderEntryView, public QuietTicketChecks {
public:
  OrderEntrySettings settings;
  // DEF1, the default account this entry gives for every symbol, is deliberately absent: a blank
  // account then earns no self locate, while SELF1 does.
  std::set<std::string> selfLocating{"SELF1"};
  std::set<std::string> templates{"VWAP1"};
  // The exchange letter decides the booth's floor: "N" leads to an NY header, "A" to an AM header,
  // and "P" to a refusal even though a booth id was given.
  std::string primary = "N";
  std::string boothId = "12";
  // Returned by the text-order step: with 1 the send ends as kSent, with 0 as kNotSent and no
  // strategy reference is recorded.
  int sendAnswer = 1;
  int nextLink = 7;
  // Holds both booth questions and new-order sends. The shared-steps table treats a non-empty list
  // as proof that the booth was asked, so logging another kind of call here would disturb that
  // check.
  std::vector<std::string> calls;
  std::vector<TextOrderArgs> texts;
  std::vector<std::string> links;

  const OrderEntrySettings &Settings() const override { return settings; }
  void SetCurrentSecurity(const std::string &) override {}
  std::string GetDefaultAccountForSymbol(const std::string &) override { return "DEF1"; }
  std::optional<KtwCustomer> FindOrAddCustomer(const std::string &) override { return std::nullopt; }
  bool IsSelfLocating(const std::string &account) override { return selfLocating.count(account) != 0; }
  std::string GetBranch() override { return "ABC"; }
  bool CanTradeAccount(const std::string &) override { return true; }
  void AddCustomerToLists(const std::string &) override {}
  void AddToSymbolHistory(const std::string &) override {}
  std::optional<int64_t> ShortSaleRoom(const std::string &) override { return std::nullopt; }
  std::string ResolveDestination(const std::string &route, const std::string &) override { return route; }
  bool IsForeignExchange(const std::string &) override { return false; }
  std::string GetForeignExchangeSuffix(const std::string &) override { return ""; }
  std::string GetPrimaryExchange(const std::string &, const std::string &) override { return primary; }
  std::string RouteForKey(const std::string &) override { return ""; }
  std::string PingRouteOrderId(const std::string &) override { return ""; }
  std::string SprayRouteOrderId(const std::string &) override { return ""; }
  bool HasPingRoute(const std::string &) override { return false; }
  std::optional<StrategyTemplateList> StrategyTemplates() override { return std::nullopt; }
  // A name in `templates` gets the class "VWAP" and an unknown one gets no value, which lets a
  // test choose whether a form's template is recognised by adding it to the set.
  std::optional<std::string> StrategyTemplateClass(const std::string &name) override {
    return templates.count(name) ? std::optional<std::string>("VWAP") : std::nullopt;
  }
  bool IsAfterMarketClose() override { return false; }
  // Hands out the current number and then advances, so each draw uses one up whether or not the
  // order goes: two sends starting at 7 leave 9.
  int NextStrategyLink() override { return nextLink++; }
  // Flattens the reference to one string so a test can compare it whole. The branch arrives with
  // its items, as in "7 VWAP1 ABC X-1 Q-7-LOG ACC1".
  void AddPreassignedStrategyReference(int link, const std::string &name, const std::string &branch,
                                       const std::string &account) override {
    links.push_back(std::to_string(link) + " " + name + " " + branch + " " + account);
  }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  // Logs the question before answering, so a row with an empty booth id still shows that the booth
  // was asked although the preparation ends in a refusal.
  std::string AskBoothRouting(const std::string &symbol, const std::string &exchange, std::string &message) override {
    calls.push_back("booth " + symbol + " " + exchange);
    message = "MSG";
    return boothId;
  }
  bool AskQvrInformation(NewOrderRequest &, std::string &, std::string &) override { return true; }
  bool ConfirmTransmit(const NewOrderRequest &) override { return true; }
  bool SendNewOrder(NewOrderRequest &, const NewOrderArgs &) override {
    calls.push_back("send new order");
    return true;
  }
  bool NewPingOrder(const std::string &, NewOrderRequest &, const std::string &) override { return true; }
  void PostClear() override {}
  // Keeps a copy of the arguments even when the answer is 0, so a refused text still counts in
  // `texts`.
  int SendOrderMessage(const TextOrderArgs &args) override {
    texts.push_back(args);
    return sendAnswer;
  }
  // Rewrites the caller's text in place and returns the same result. Each "3" is dropped where it
  // stands and one is put at the end if any was found or `add` is set: "3 X-1" becomes "X-1 3",
  // and an empty text with `add` becomes "3".
  std::string NormalizeInstructionText(std::string &text, bool add) override {
    // "3" once and last, added when asked.
    std::string out;
    bool had = false;
    // The one-element list holds its own copy of the text, so the scan reads a stable string while
    // `out` is built; the caller's text is replaced after the loop.
    for (const std::string &token : {text}) {
      size_t from = 0;
      while (from < token.size()) {
        const size_t blank = token.find(' ', from);
        // The last word has no blank after it, so the length must be npos to take the rest of the
        // string. Doubled blanks give an empty word, which is skipped, so the output has single
        // blanks between words.
        const std::string word = token.substr(from, blank == std::string::npos ? std::string::npos : blank - from);
        if (word == "3")
          had = true;
        else if (!word.empty())
          out += (out.empty() ? "" : " ") + word;
        // Must stop here when no blank is left: npos plus 1 wraps to 0, and the scan would start
        // again from the front without end.
        if (blank == std::string::npos)
          break;
        from = blank + 1;
      }
    }
    if (had || add)
      out += (out.empty() ? "" : " ") + std::string("3");
    text = out;
    return out;
  }
};

// Stands in for the station: it answers questions from a prepared list and records them as
// "caption: text", so both the wording and the order of the questions can be checked. The box
// flags are not recorded.
class StockTicketPlainDesk : public StockTicketPlainStation {
public:
  std::vector<int> answers;
  std::vector<std::string> asked;
  std::string locates;
  std::function<void()> onAsk;
  // The question is recorded first, then `onAsk` runs, then the answer is picked, so a hook can
  // change state as if the box were still open. Answers are used front to back, and OK is given
  // once the list is empty.
  int Ask(const std::string &text, const std::string &caption, uint32_t) override {
    asked.push_back(caption + ": " + text);
    if (onAsk)
      onAsk();
    if (answers.empty())
      return plat::kIdOk;
    // Copied out before the erase, which removes the element that front() refers to.
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  }
  // "NONE" resolves to an empty destination, which the send refuses as no route selected.
  // "DEFAULT" becomes "NYSE", linked or not, and other routes pass through unchanged, so "XMASTER"
  // keeps the ending that the MASTER rules look at.
  std::string ResolveDestination(const std::string &route, const std::string &, bool linked) override {
    if (route == "NONE")
      return "";
    return linked && route == "DEFAULT" ? "NYSE" : (route == "DEFAULT" ? "NYSE" : route);
  }
  std::string UserLocates() override { return locates; }
  // Replaces the whole list, so a test reads the order the send saved directly from `locates`.
  void SaveUserLocates(const std::string &codes) override { locates = codes; }
};

// Stands in for a linked master order. `linked` going null is the link dropping, `outside` answers
// the price test, and `manager` decides whether a child counts as sent.
class StockTicketPlainMaster : public StockTicketMasterLink {
public:
  int token = 0;
  // The address of a member serves as a non-null link with nothing behind it. A copy of this
  // object would still point into the original, so tests pass it by address.
  const void *linked = &token;
  bool outside = false;
  bool manager = true;
  std::vector<SlaveOrderParams> children;
  const void *LinkedMaster() override { return linked; }
  std::string MasterSide() override { return "BUY"; }
  std::string MasterSymbol() override { return "IBM"; }
  bool IsPriceOutside(const std::string &, const std::string &) override { return outside; }
  // Records the block before answering, so a child in `children` shows that the send got this far,
  // not that the master accepted it.
  bool SendChild(SlaveOrderParams &params) override {
    children.push_back(params);
    return manager;
  }
};

// The baseline ticket: buy 500 IBM at 10.5 for the day. Tables change a few fields of it, so
// altering a value here shifts the expected text of many rows.
StockTicketForm StockTicketPlainForm() {
  StockTicketForm form;
  form.sideText = "BUY";
  form.symbol = "IBM";
  form.quantityText = "500";
  form.priceText = "10.5";
  form.routeText = "DEFAULT";
  form.timeInForce = "DAY";
  form.account = "ACC1";
  form.branch = "ABC";
  return form;
}

// Builds the check's result by hand instead of running the check. Price, time in force, account
// and branch follow the form, but the quantity is fixed at 500 and does not follow `quantityText`;
// a row that changes the quantity must set both.
StockTicketChecked StockTicketPlainChecked(const StockTicketForm &form) {
  StockTicketChecked checked;
  checked.priceText = form.priceText;
  checked.timeInForce = form.timeInForce;
  checked.account = form.account;
  checked.branch = form.branch;
  checked.firm = "DOV";
  checked.quantity = 500;
  return checked;
}

} // namespace

TEST(StockTicketPlainPrepare, SharedStepsAsTable) {
  using Tweak = std::function<void(StockTicketForm &, StockTicketPlainEntry &)>;
  // A row with a refusal text has its extra, header and max show left uncompared, so the empty
  // strings in those columns say nothing about the prepared values. `asksBooth` is compared for
  // every row.
  struct Case {
    const char *name;
    Tweak tweak;
    std::string refusal; // empty: passes
    std::string extra;
    std::string header;
    std::string maxShow;
    bool asksBooth;
  };
  const std::vector<Case> cases = {
      {"max show equal to quantity is dropped", [](auto &f, auto &) { f.maxShowText = "500"; }, "", "", "\n", "",
       false},
      {"max show below quantity", [](auto &f, auto &) { f.maxShowText = "100"; }, "", "M-100 ", "\n", "100", false},
      {"max show ignored at the open",
       [](auto &f, auto &) {
         // Max show 100 is below the quantity of 500 and would normally give "M-100 ", so the
         // empty result comes from the OPG time in force alone.
         f.maxShowText = "100";
         f.timeInForce = "OPG";
       },
       "", "", "\n", "", false},
      {"max show ignored at the close price",
       [](auto &f, auto &) {
         f.maxShowText = "100";
         f.priceText = "MKT CLO";
       },
       "", "", "\n", "", false},
      {"max show unreadable", [](auto &f, auto &) { f.maxShowText = "1e99"; }, "Invalid Quantity.", "", "", "", false},
      {"max show on a MASTER destination",
       [](auto &f, auto &) {
         f.maxShowText = "100";
         f.routeText = "XMASTER";
       },
       "MaxShow not allowed for MASTER orders", "", "", "", false},
      {"peg and discretion items",
       [](auto &f, auto &) {
         // Both items land in the extra text with a blank after each, peg first: "P-P" and "I-5Q"
         // make "P-P I-5Q ".
         f.pegDiscretion = true;
         f.pegItem = "P-P";
         f.discretionItem = "I-5Q";
       },
       "", "P-P I-5Q ", "\n", "", false},
      {"peg and discretion on a MASTER destination",
       [](auto &f, auto &) {
         f.pegDiscretion = true;
         f.pegItem = "P-P";
         f.routeText = "GSMASTER";
       },
       "Pegging && Discretion not allowed for MASTER orders", "", "", "", false},
      {"Cover keeps 3 once and last",
       [](auto &f, auto &) {
         f.coverChecked = true;
         f.extra = "3 X-1";
       },
       "", "X-1 3 ", "\n", "", false},
      {"booth on an NYSE route",
       [](auto &f, auto &e) {
         // The setting and the ticket's box must both be on; a later row has the box without the
         // setting and no booth is asked. With id "12" the header gains the line "NY OVR B-12".
         e.settings.boothRouting = true;
         f.booth = true;
       },
       "", "", "\nNY OVR B-12\n", "", true},
      {"booth on an AMEX exchange letter",
       [](auto &f, auto &e) {
         e.settings.boothRouting = true;
         e.primary = "A";
         f.booth = true;
       },
       "", "", "\nAM OVR B-12\n", "", true},
      {"booth without an id",
       [](auto &f, auto &e) {
         e.settings.boothRouting = true;
         e.boothId = "";
         f.booth = true;
       },
       "Please specify a BoothID.", "", "", "", true},
      {"booth on another exchange letter",
       [](auto &f, auto &e) {
         // The id "12" is still answered here, so the refusal comes from the letter "P", which is
         // neither of the two floors. The question is asked before that is found.
         e.settings.boothRouting = true;
         e.primary = "P";
         f.booth = true;
       },
       "Please specify a BoothID.", "", "", "", true},
      {"booth checked with booth routing off", [](auto &f, auto &) { f.booth = true; }, "", "", "\n", "", false},
      {"booth checked on a non-floor route",
       [](auto &f, auto &e) {
         e.settings.boothRouting = true;
         f.booth = true;
         f.routeText = "NSDQ";
       },
       "", "", "\n", "", false},
      {"no route away replaces the booth header",
       [](auto &f, auto &e) {
         // The booth is still asked although its header does not survive: no route away comes
         // later in the steps and leaves "\nNY SOC\n" in place of "\nNY OVR B-12\n".
         e.settings.boothRouting = true;
         f.booth = true;
         f.noRouteAway = true;
       },
       "", "", "\nNY SOC\n", "", true},
      {"no route away off the NYSE",
       [](auto &f, auto &) {
         f.noRouteAway = true;
         f.routeText = "NSDQ";
       },
       "", "", "\n", "", false},
      {"no route", [](auto &f, auto &) { f.routeText = "NONE"; }, "No route selected.", "", "", "", false},
      // The window's minimum is its checks' (and the request's); the
      // pop-up's is checked here and goes as an item.
      {"window minimum", [](auto &f, auto &) { f.minQuantityText = "600"; }, "", "", "\n", "", false},
      {"pop-up minimum",
       [](auto &f, auto &) {
         f.popUp = true;
         f.minQuantityText = "200";
       },
       "", "MQ-200 ", "\n", "", false},
      {"pop-up minimum of 0 is none, on a MASTER destination too",
       [](auto &f, auto &) {
         // A zero counts as no minimum, so neither an item nor the MASTER refusal follows; 200 on
         // the same route is refused.
         f.popUp = true;
         f.minQuantityText = "0";
         f.routeText = "XMASTER";
       },
       "", "", "\n", "", false},
      {"pop-up minimum above the quantity",
       [](auto &f, auto &) {
         f.popUp = true;
         f.minQuantityText = "600";
       },
       "Quantity of 500 is less than Min Quantity of 600.", "", "", "", false},
      {"pop-up minimum on a MASTER destination",
       [](auto &f, auto &) {
         // 200 is within the quantity of 500, so the refusal can come only from the destination
         // and not from the size rule.
         f.popUp = true;
         f.minQuantityText = "200";
         f.routeText = "XMASTER";
       },
       "MinQuantity not allowed for MASTER orders", "", "", "", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockTicketForm form = StockTicketPlainForm();
    StockTicketPlainEntry entry;
    // Must run before the checked values are built, since those copy the form: "MKT CLO" and "OPG"
    // reach the preparation through that copy as well.
    c.tweak(form, entry);
    StockTicketPlainDesk desk;
    const StockTicketPlainPrepared prepared =
        PrepareStockTicketPlainSend(form, StockTicketPlainChecked(form), {}, false, desk, OrderEntryRoles::Of(entry));
    // Placed before the refusal branch so that rows which end in a refusal also prove whether the
    // booth question was put.
    EXPECT_EQ(!entry.calls.empty(), c.asksBooth);
    if (!c.refusal.empty()) {
      ASSERT_TRUE(prepared.refusal);
      EXPECT_EQ(prepared.refusal->text, c.refusal);
      continue;
    }
    ASSERT_FALSE(prepared.refusal) << prepared.refusal->text;
    EXPECT_EQ(prepared.prep.extra, c.extra);
    EXPECT_EQ(prepared.prep.header, c.header);
    EXPECT_EQ(prepared.prep.maxShowText, c.maxShow);
  }
}

// All three conditions are needed: "Located" checked, a short side and an account allowed to
// self-locate. Each failing row breaks one of them, so the missing code can be traced to that
// condition.
TEST(StockTicketPlainPrepare, SelfLocateNeedsLocatedShortAndPermission) {
  struct Case {
    const char *side;
    const char *account;
    bool located;
    std::string code;
  };
  const Case cases[] = {
      {"SSHRT", "SELF1", true, "SELFLOC"}, {"SSHRT", "SELF1", false, ""}, {"SL", "SELF1", true, ""},
      {"SSHRT", "ACC1", true, ""},         {"SSHRT", "", true, ""}, // the default customer (not self-locating) stands
                                                                    // in
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.side) + " " + c.account);
    StockTicketForm form = StockTicketPlainForm();
    form.sideText = c.side;
    form.account = c.account;
    StockTicketPlainEntry entry;
    StockTicketPlainDesk desk;
    StockTicketPlainInput input;
    input.located = c.located;
    const auto prepared = PrepareStockTicketPlainSend(form, StockTicketPlainChecked(form), input, false, desk,
                                                      OrderEntryRoles::Of(entry));
    ASSERT_FALSE(prepared.refusal);
    EXPECT_EQ(prepared.prep.locateCode, c.code);
  }
}

// Feeds a hand-made preparation to the text builder, so header and extra are what the row sets.
// The text is the header, a line break, the side, the quantity line and then words each followed
// by a blank, which is why the expected strings end in one.
TEST(StockTicketPlainText, HeaderLinesAndWords) {
  using Tweak = std::function<void(StockTicketForm &, StockTicketOptions &, StockTicketPlainPrep &)>;
  struct Case {
    const char *name;
    Tweak tweak;
    std::string text;
    std::string branch;
    std::string account;
  };
  const std::vector<Case> cases = {
      {"plain limit buy", [](auto &, auto &, auto &) {}, "\n\nBUY\n500 IBM 10.5\nDAY ", "ABC", "ACC1"},
      {"GTC buy is do-not-reduce", [](auto &f, auto &, auto &) { f.timeInForce = "GTC"; },
       "\n\nBUY\n500 IBM 10.5\nGTC DNR ", "ABC", "ACC1"},
      {"GTC sell is do-not-increase whatever the source says",
       [](auto &f, auto &o, auto &) {
         // The source order asks for do-not-reduce, yet a GTC sell gets DNI: for GTC the side
         // decides the word, not the source.
         f.timeInForce = "GTC";
         f.sideText = "SL";
         o.source = StockTicketSourceOrder{.doNotReduce = true};
       },
       "\n\nSL\n500 IBM 10.5\nGTC DNI ", "ABC", "ACC1"},
      {"the source order's words and routing",
       [](auto &, auto &o, auto &) {
         // Sets many source flags at once to pin their order: AON and NH stand before the time in
         // force, the rest after it. The letter 'N' with code "XYZ" fills the header that the
         // preparation left bare. This is a day order, so the source's do-not-increase is kept
         // even on a buy.
         StockTicketSourceOrder source;
         source.doNotIncrease = true;
         source.cash = true;
         source.nextDay = true;
         source.sellerDays = 3;
         source.allOrNone = true;
         source.notHeld = true;
         source.tts = true;
         source.primaryExchange = 'N';
         source.routingCode = "XYZ";
         o.source = source;
       },
       "\nNY XYZ\n\nBUY\n500 IBM 10.5\nAON NH DAY DNI CASH ND SELLER 3 TTS ", "ABC", "ACC1"},
      {"a booth header wins over the source order's routing",
       [](auto &, auto &o, auto &p) {
         // The source's 'A' would point to another floor; the header already filled by the booth
         // step is kept whole instead of being merged with it.
         o.source = StockTicketSourceOrder{};
         o.source->primaryExchange = 'A';
         p.header = "\nNY OVR B-12\n";
       },
       "\nNY OVR B-12\n\nBUY\n500 IBM 10.5\nDAY ", "ABC", "ACC1"},
      {"a sub-account goes with the account and the station with the branch",
       [](auto &, auto &o, auto &p) {
         // The sub-account joins the account with a dot, while the station becomes an S- item at
         // the end of the branch text, after the typed extra.
         o.source = StockTicketSourceOrder{};
         o.source->subAccount = "SUB";
         o.source->station = "ST1";
         p.extra = "X-1 ";
       },
       "\n\nBUY\n500 IBM 10.5\nDAY ", "ABC X-1 S-ST1", "ACC1.SUB"},
      {"the Z item merges typed and box letters",
       [](auto &f, auto &o, auto &p) {
         // The typed "Z-B" leaves its place at the front and returns after "X-1" as the single
         // item "Z-BG", so code reading these items must not rely on the typed position.
         f.noRouteAway = true;
         o.nasdaqCross = "Opening Cross";
         o.systemHours = true;
         o.nasdaqRoute = "NSDQ";
         p.extra = "Z-B X-1 ";
       },
       "\n\nBUY\n500 IBM 10.5\nDAY ", "ABC X-1 Z-BG N-OA D-NSDQ", "ACC1"},
      {"a self locate replaces the typed locate",
       [](auto &, auto &, auto &p) {
         // "A-FOO" has to go, since otherwise the order would carry two locate items; "A-SELFLOC"
         // is added at the end and not in its place.
         p.extra = "A-FOO X-1 ";
         p.locateCode = "SELFLOC";
       },
       "\n\nBUY\n500 IBM 10.5\nDAY ", "ABC X-1 A-SELFLOC", "ACC1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockTicketForm form = StockTicketPlainForm();
    StockTicketOptions options;
    StockTicketPlainPrep prep;
    // Account and branch are set on the preparation because the builder's results are expected to
    // come from there.
    prep.account = "ACC1";
    prep.branch = "ABC";
    c.tweak(form, options, prep);
    const StockTicketOrderText order = BuildStockTicketOrderText(form, options, StockTicketPlainChecked(form), prep);
    EXPECT_EQ(order.text, c.text);
    EXPECT_EQ(order.branch, c.branch);
    EXPECT_EQ(order.account, c.account);
  }
}

// Checks the child's items alone, without a send. Items are separated by single blanks with none
// at the end, unlike the extra text of the shared steps.
TEST(StockTicketPlainChild, ExtraTextAsTable) {
  using Tweak = std::function<void(StockTicketForm &, StockTicketOptions &)>;
  struct Case {
    const char *name;
    std::string destination;
    Tweak tweak;
    std::string extra;
  };
  const std::vector<Case> cases = {
      {"nothing", "NYSE", [](auto &, auto &) {}, ""},
      {"cross and route lists, imbalance boxes", "NYSE",
       [](auto &f, auto &o) {
         // The cross and its two boxes share one N- item, "N-CBD", and the blanks around the route
         // are trimmed. The two imbalance boxes stay separate as "Z-B" and "Z-V", unlike the
         // merged Z item of the text order.
         o.nasdaqCross = "Closing Cross";
         o.principalTrade = true;
         o.anonymous = true;
         o.nasdaqRoute = " NSDQ ";
         o.nasdaqImbalanceOnly = true;
         f.nyseImbalanceOnly = true;
       },
       "N-CBD D-NSDQ Z-B Z-V"},
      {"next day turns the imbalance item", "NYSE",
       [](auto &, auto &o) {
         // With the imbalance box on, next day joins that item as "Z-OB", ahead of the time.
         // Without the box, as in the following row, it is an item of its own, "Z-O", placed after
         // the times.
         o.nasdaqImbalanceOnly = true;
         o.endTime = 160000;
         o.nextDay = true;
       },
       "Z-OB E-160000"},
      {"next day alone", "NYSE",
       [](auto &, auto &o) {
         o.startTime = 93000;
         o.endTime = 160000;
         o.nextDay = true;
       },
       "F-93000 E-160000 Z-O"},
      {"algorithm on a dark pool", "DARK1", [](auto &, auto &o) { o.algorithm = 2; }, "FC-4A"},
      {"algorithm on MLMEX", "XMLMEX", [](auto &, auto &o) { o.algorithm = 3; }, "MO-ML"},
      {"algorithm beyond the list", "LIQUID", [](auto &, auto &o) { o.algorithm = 9; }, ""},
      {"aggressiveness on LIQUID", "LIQUID", [](auto &, auto &o) { o.aggressiveness = 3; }, "ES-10"},
      {"aggressiveness elsewhere", "NYSE", [](auto &, auto &o) { o.aggressiveness = 3; }, "ES-10"},
      {"no aggressiveness chosen", "NYSE", [](auto &, auto &o) { o.aggressiveness = 0; }, ""},
      {"volumes and trigger above 0 only", "NYSE",
       [](auto &f, auto &o) {
         // A minimum volume of 5 gives "PM-5", but a maximum of 0 means none and leaves no item.
         // The locate code's blanks are trimmed, so " LOC9 " becomes "AX-LOC9".
         f.minVolumeText = "5";
         f.maxVolumeText = "0";
         o.triggerText = "2.5";
         o.locateCode = " LOC9 ";
       },
       "PM-5 TR-2.5 AX-LOC9"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockTicketForm form = StockTicketPlainForm();
    StockTicketOptions options;
    c.tweak(form, options);
    EXPECT_EQ(StockTicketChildExtra(form, options, c.destination, true), c.extra);
  }
  // The pop-up has no algorithm controls: its child carries the list items only.
  StockTicketForm form = StockTicketPlainForm();
  StockTicketOptions options;
  options.nasdaqImbalanceOnly = true;
  // With algorithms allowed, choice 2 on DARK1 gives "FC-4A"; passing false drops it while the
  // imbalance item stays.
  options.algorithm = 2;
  EXPECT_EQ(StockTicketChildExtra(form, options, "DARK1", false), "Z-B");
}

// Runs the window's child send through its questions. The price question comes first, and No ends
// the send before the confirmation is asked; one click skips both questions' boxes in the row
// where the price is inside.
TEST(StockTicketPlainSend, MasterChildQuestionsAndBlock) {
  struct Case {
    const char *name;
    bool outside;
    bool oneClick;
    std::vector<int> answers;
    std::vector<std::string> asked;
    bool child;
  };
  const std::string outsideText =
      "Point-n-Click: Your price is outside the Master Order price, are you sure you want to continue?";
  const std::string confirmText = "QEL: Send Manual Child Order?";
  const std::vector<Case> cases = {
      {"confirmed", false, false, {plat::kIdOk}, {confirmText}, true},
      {"cancelled", false, false, {plat::kIdCancel}, {confirmText}, false},
      {"outside, yes", true, false, {plat::kIdYes, plat::kIdOk}, {outsideText, confirmText}, true},
      {"outside, no", true, false, {plat::kIdNo}, {outsideText}, false},
      {"one click asks nothing", false, true, {}, {}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockTicketForm form = StockTicketPlainForm();
    // Max show, peg and discretion are set so the block can be checked for carrying them in fields
    // of their own and not in the free text.
    form.maxShowText = "100";
    form.pegDiscretion = true;
    form.pegItem = "P-P";
    form.discretionItem = "I-5Q";
    StockTicketOptions options;
    options.locateCode = "LOC9";
    StockTicketPlainEntry entry;
    StockTicketPlainDesk desk;
    desk.answers = c.answers;
    // A used code moves to the end: sending with LOC9 turns "LOC1|LOC9|LOC2" into
    // "LOC1|LOC2|LOC9". Declining the price stops before that step and leaves the list as it was.
    desk.locates = "LOC1|LOC9|LOC2";
    StockTicketPlainMaster master;
    master.outside = c.outside;
    StockTicketPlainInput input;
    input.oneClick = c.oneClick;
    const StockTicketSendResult result = SendStockTicketPlain(form, options, StockTicketPlainChecked(form), input,
                                                              &master, desk, OrderEntryRoles::Of(entry));
    EXPECT_EQ(desk.asked, c.asked);
    EXPECT_TRUE(entry.texts.empty());
    ASSERT_EQ(master.children.size(), c.child ? 1U : 0U);
    EXPECT_EQ(result.end, c.child ? StockTicketSendEnd::kSent : StockTicketSendEnd::kCancelled);
    // The locate is remembered once the child's items are made, whatever the answer.
    EXPECT_EQ(desk.locates, c.outside && !c.child ? "LOC1|LOC9|LOC2" : "LOC1|LOC2|LOC9");
    if (!c.child)
      continue;
    const SlaveOrderParams &p = master.children[0];
    EXPECT_EQ(p.quantity, 500);
    EXPECT_EQ(p.priceText, "10.5");
    // The child carries the route as typed on the ticket, not "NYSE", the destination it resolves
    // to.
    EXPECT_EQ(p.route, "DEFAULT");
    EXPECT_TRUE(p.markC);
    EXPECT_EQ(p.maxShow, "100");
    // The item prefixes are cut off for the block: "P-P" becomes "P" and "I-5Q" becomes "5Q".
    EXPECT_EQ(p.peg, "P");
    EXPECT_EQ(p.discretion, "5Q");
    EXPECT_EQ(p.deliverTo, "DOV");
    EXPECT_EQ(p.timeInForce, "DAY");
    // Just the locate item remains here, since values with their own field must not be repeated in
    // the free text.
    EXPECT_EQ(p.freeText, "AX-LOC9");
    EXPECT_FALSE(p.minQuantity);
  }
}

// The pop-up asks for the child first, then about the price under the
// default caption; it has no locate code to remember.
TEST(StockTicketPlainSend, PopUpAsksForTheChildBeforeThePrice) {
  // Each row lists two answers because the pop-up puts both questions even when the first is
  // cancelled. The last answer therefore belongs to the price question, which the check of
  // `childAnswered` relies on.
  struct Case {
    const char *name;
    std::vector<int> answers;
    bool child;
  };
  const std::string outsideText = ": Your price is outside the Master Order price, are you sure you want to continue?";
  const std::string confirmText = "QEL: Send Manual Child Order?";
  const std::vector<Case> cases = {
      {"confirmed, price accepted", {plat::kIdOk, plat::kIdYes}, true},
      {"confirmed, price declined", {plat::kIdOk, plat::kIdNo}, false},
      {"cancelled", {plat::kIdCancel, plat::kIdYes}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    StockTicketForm form = StockTicketPlainForm();
    form.popUp = true;
    StockTicketOptions options;
    // Set although the pop-up does not use it: the saved list must stay "LOC1" and the child's
    // free text empty.
    options.locateCode = "LOC9";
    StockTicketPlainEntry entry;
    StockTicketPlainDesk desk;
    desk.answers = c.answers;
    desk.locates = "LOC1";
    StockTicketPlainMaster master;
    master.outside = true;
    const StockTicketSendResult result = SendStockTicketPlain(form, options, StockTicketPlainChecked(form), {}, &master,
                                                              desk, OrderEntryRoles::Of(entry));
    EXPECT_EQ(desk.asked, (std::vector<std::string>{confirmText, outsideText}));
    ASSERT_EQ(master.children.size(), c.child ? 1U : 0U);
    EXPECT_EQ(result.end, c.child ? StockTicketSendEnd::kSent : StockTicketSendEnd::kCancelled);
    // Past the price question the child is answered, sent or cancelled.
    EXPECT_EQ(result.childAnswered, c.answers.back() == plat::kIdYes);
    EXPECT_EQ(desk.locates, "LOC1");
    if (c.child)
      EXPECT_EQ(master.children[0].freeText, "");
  }
}

// Follows one unlinked send from form to document, then repeats it with the document declining, to
// show which effects happen before the hand-over and which depend on its answer.
TEST(StockTicketPlainSend, PlainTextThroughTheDocument) {
  StockTicketForm form = StockTicketPlainForm();
  form.routeText = "GSMASTER";
  form.strategyTemplate = "VWAP1";
  form.extra = "X-1";
  StockTicketPlainEntry entry;
  // Differs from the ticket's branch "ABC" so the two can be told apart in the result: the
  // ticket's branch leads the text, and this one ends the strategy item "Q-7-LOG".
  entry.settings.branch = "LOG";
  StockTicketPlainDesk desk;
  const StockTicketSendResult result =
      SendStockTicketPlain(form, {}, StockTicketPlainChecked(form), {}, nullptr, desk, OrderEntryRoles::Of(entry));
  ASSERT_EQ(entry.texts.size(), 1U);
  const TextOrderArgs &args = entry.texts[0];
  EXPECT_EQ(args.orderLines, "\n\nBUY\n500 IBM 10.5\nDAY ");
  EXPECT_EQ(args.branch, "ABC X-1 Q-7-LOG");
  EXPECT_EQ(args.customer, "ACC1");
  EXPECT_EQ(args.route, "GSMASTER");
  EXPECT_EQ(args.quantityText, "500");
  EXPECT_TRUE(args.confirm);
  EXPECT_EQ(result.end, StockTicketSendEnd::kSent);
  EXPECT_EQ(entry.links, (std::vector<std::string>{"7 VWAP1 ABC X-1 Q-7-LOG ACC1"}));

  // Refused by the document: the link counter moved, nothing is kept.
  entry.sendAnswer = 0;
  const StockTicketSendResult refused =
      SendStockTicketPlain(form, {}, StockTicketPlainChecked(form), {}, nullptr, desk, OrderEntryRoles::Of(entry));
  EXPECT_EQ(refused.end, StockTicketSendEnd::kNotSent);
  // The reference is added after the document accepts, so the second send leaves the list at one
  // entry.
  EXPECT_EQ(entry.links.size(), 1U);
  // The link number is part of the branch text and must be drawn before sending, so a declined
  // order uses one up: 7 went to the first send and 8 to the second. Numbers may have gaps.
  EXPECT_EQ(entry.nextLink, 9);
}

TEST(StockTicketPlainSend, UnsafeTextAndAChangedWindowSendNothing) {
  StockTicketPlainEntry entry;
  StockTicketPlainDesk desk;
  StockTicketForm form = StockTicketPlainForm();
  form.extra = "X-<1>";
  EXPECT_EQ(
      SendStockTicketPlain(form, {}, StockTicketPlainChecked(form), {}, nullptr, desk, OrderEntryRoles::Of(entry)).end,
      StockTicketSendEnd::kRefused);
  // Plain letters with no special character, so this refusal rests on the length of the text.
  form.extra = std::string(120, 'X');
  EXPECT_EQ(
      SendStockTicketPlain(form, {}, StockTicketPlainChecked(form), {}, nullptr, desk, OrderEntryRoles::Of(entry)).end,
      StockTicketSendEnd::kRefused);
  // Starts from a fresh form so that the overlong extra is gone and the next refusal comes from
  // the price alone.
  form = StockTicketPlainForm();
  // Order lines are split by line breaks, so this price would otherwise place "AON" on a line of
  // its own, where the order's words stand.
  form.priceText = "10.5\nAON";
  EXPECT_EQ(
      SendStockTicketPlain(form, {}, StockTicketPlainChecked(form), {}, nullptr, desk, OrderEntryRoles::Of(entry)).end,
      StockTicketSendEnd::kRefused);
  EXPECT_TRUE(entry.texts.empty());

  // The master link drops while the booth question is open: the send stops.
  form = StockTicketPlainForm();
  form.booth = true;
  StockTicketPlainMaster master;
  StockTicketPlainInput input;
  // Captured by reference, so each call reads the link as it is at that moment; a copy taken here
  // would go on reporting the window as current.
  input.stillCurrent = [&master] { return master.linked != nullptr; };
  // Drops the link from inside the booth question and then answers normally, so the id is valid
  // and the lost link is what stops the send. Its `master` must be set before the send, as it is
  // used without a null test.
  struct Dropper : StockTicketPlainEntry {
    StockTicketPlainMaster *master = nullptr;
    std::string AskBoothRouting(const std::string &s, const std::string &e, std::string &m) override {
      master->linked = nullptr;
      return StockTicketPlainEntry::AskBoothRouting(s, e, m);
    }
  } dropper;
  dropper.settings.boothRouting = true;
  dropper.master = &master;
  const StockTicketSendResult stopped =
      SendStockTicketPlain(form, {}, StockTicketPlainChecked(form), input, &master, desk, OrderEntryRoles::Of(dropper));
  EXPECT_EQ(stopped.end, StockTicketSendEnd::kCancelled);
  EXPECT_TRUE(master.children.empty());
  // A lost link must not turn the child into an ordinary order: neither the master nor the
  // document receives anything.
  EXPECT_TRUE(dropper.texts.empty());
  // The desk is shared by all four sends, so this also shows that the three refused tickets put no
  // question to the user.
  EXPECT_TRUE(desk.asked.empty());
}

} // namespace qel
