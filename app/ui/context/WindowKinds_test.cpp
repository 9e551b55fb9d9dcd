#include "app/ui/context/WindowKinds.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/ui/kernel/WindowServices.h"

namespace qel {
namespace {

class CountView {
public:
  virtual ~CountView() = default;
  virtual int Count() const = 0;
};

class NameView {
public:
  virtual ~NameView() = default;
  virtual std::string Name() const = 0;
};

// One object behind two views: each is found under its own interface.
class Both : public NameView, public CountView {
public:
  int Count() const override { return 7; }
  std::string Name() const override { return "both"; }
};

TEST(WindowContextViews, AViewIsFoundUnderTheInterfaceItWasOfferedAs) {
  plat::WindowServices services;
  Both both;
  WindowContext context(services);
  EXPECT_EQ(context.Find<CountView>(), nullptr);
  context.Offer<CountView>(&both).Offer<NameView>(&both);
  ASSERT_NE(context.Find<CountView>(), nullptr);
  EXPECT_EQ(context.Find<CountView>()->Count(), 7);
  EXPECT_EQ(context.Find<NameView>()->Name(), "both");
  // Offering null takes the view back; the other stays.
  context.Offer<CountView>(nullptr);
  EXPECT_EQ(context.Find<CountView>(), nullptr);
  EXPECT_NE(context.Find<NameView>(), nullptr);
  // A copy keeps what was offered (windows keep their context).
  const WindowContext copy = context;
  EXPECT_EQ(copy.Find<NameView>(), static_cast<NameView *>(&both));
}

// A row opens only with the views it needs offered; a kind without a row
// opens nothing; the request reaches the factory and its answer comes back.
TEST(WindowKinds, OpensAKindThroughItsRowWhenItsViewsAreOffered) {
  plat::WindowServices services;
  Both both;
  WindowKinds kinds;
  std::vector<std::string> notes;
  constexpr WindowKind<std::string, std::string> kBangKind{"Counter"};
  constexpr WindowKind<std::string, std::string> kNothingKind{"Nothing"};
  ASSERT_TRUE(kinds.Add(kBangKind,
                        {.open =
                             [](WindowContext &c, const std::string &text) {
                               return WindowAnswer<std::string>{
                                   .opened = true, .code = c.Find<CountView>()->Count(), .output = text + "!"};
                             },
                         .needs = NeedsViews<CountView>(),
                         .notify = [&notes](WindowContext &, WindowNote,
                                            const std::string &argument) { notes.push_back("Counter " + argument); }}));
  WindowContext bare(services);
  WindowContext full(services);
  full.Offer<CountView>(&both);

  struct Case {
    const WindowKind<std::string, std::string> *kind;
    WindowContext *context;
    bool opened;
  } cases[] = {{&kBangKind, &full, true}, {&kBangKind, &bare, false}, {&kNothingKind, &full, false}};
  for (const Case &c : cases) {
    const auto result = kinds.Open(*c.kind, *c.context, "IBM");
    EXPECT_EQ(result.opened, c.opened) << c.kind->text;
    EXPECT_EQ(kinds.CanOpen(c.kind->text, *c.context), c.opened) << c.kind->text;
    if (c.opened) {
      EXPECT_EQ(result.code, 7);
      EXPECT_EQ(result.output, "IBM!");
    }
    kinds.Notify(c.kind->text, *c.context, WindowNote::kStrategyListChanged);
    kinds.NotifyAll(*c.context, WindowNote::kRouteAdded, "PING-A");
  }
  // Only the row whose views are offered is told, once per note.
  const std::vector<std::string> want = {"Counter ", "Counter PING-A", "Counter PING-A"};
  EXPECT_EQ(notes, want);
}

// A kind answers whether it shows a symbol only through its row's answer
// and with its views offered; a kind without the answer shows nothing.
TEST(WindowKinds, AKindShowsASymbolOnlyThroughItsAnswerWithItsViews) {
  plat::WindowServices services;
  Both both;
  WindowKinds kinds;
  auto open = [](WindowContext &, const NoWindowRecord &) { return WindowAnswer<>{.opened = true}; };
  ASSERT_TRUE(kinds.Add(
      PlainWindowKind("Watch"),
      {.open = open, .needs = NeedsViews<NameView>(), .shows = [](WindowContext &c, const std::string &symbol) {
         return c.Find<NameView>()->Name() == symbol;
       }}));
  ASSERT_TRUE(kinds.Add(PlainWindowKind("Mute"), {.open = open}));
  WindowContext bare(services);
  WindowContext full(services);
  full.Offer<NameView>(&both);
  struct Case {
    const char *kind;
    WindowContext *context;
    const char *symbol;
    bool shows;
  } const cases[] = {
      {"Watch", &full, "both", true},  {"Watch", &full, "IBM", false}, {"Watch", &full, "", false},
      {"Watch", &bare, "both", false}, {"Mute", &full, "both", false}, {"Nothing", &full, "both", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(kinds.Shows(c.kind, *c.context, c.symbol), c.shows) << c.kind << " " << c.symbol;
}

// Two areas claiming one kind is a wiring fault: the first row stays.
TEST(WindowKinds, ASecondRowOfAKindIsRefused) {
  plat::WindowServices services;
  WindowKinds kinds;
  auto answering = [](int code) {
    return [code](WindowContext &, const NoWindowRecord &) { return WindowAnswer<>{.opened = true, .code = code}; };
  };
  constexpr PlainWindowKind kDupKind{"Dup"};
  EXPECT_TRUE(kinds.Add(kDupKind, {.open = answering(1)}));
  EXPECT_FALSE(kinds.Add(kDupKind, {.open = answering(2)}));
  WindowContext context(services);
  EXPECT_EQ(kinds.Open(kDupKind, context, {}).code, 1);
  EXPECT_EQ(kinds.Kinds(), std::vector<std::string>{"Dup"});
}

// The kinds of the typed tests: one taking a record and answering one, one
// taking a text, and a second declaration of the first's text with other
// types (a wiring fault the registry refuses at the call).
struct CountRequest {
  int add = 0;
};
struct CountAnswer {
  int total = 0;
};
inline constexpr WindowKind<CountRequest, CountAnswer> kCounterKind{"Counter"};
inline constexpr TextWindowKind kEchoKind{"Echo"};
inline constexpr TextWindowKind kCounterAsTextKind{"Counter"};

template <class Kind, class Request>
concept OpensWith = requires(WindowOpener &windows, const Kind &kind, const Request &request) {
  windows.Open(kind, request);
};
// A request of another type does not compile; the kind's own does.
static_assert(OpensWith<decltype(kCounterKind), CountRequest>);
static_assert(!OpensWith<decltype(kCounterKind), CountAnswer>);
static_assert(!OpensWith<decltype(kCounterKind), std::string>);
static_assert(OpensWith<decltype(kEchoKind), std::string>);
static_assert(!OpensWith<decltype(kEchoKind), CountRequest>);

// A typed row takes its kind's own request and answers its own record, with
// its views offered; a call of its text with other types, a kind without a
// row and a context without the views open nothing.
TEST(WindowKinds, ATypedRowAnswersItsOwnRecordAndRefusesOtherTypes) {
  plat::WindowServices services;
  Both both;
  WindowKinds kinds;
  ASSERT_TRUE(kinds.Add(kCounterKind, {.open =
                                           [](WindowContext &c, const CountRequest &request) {
                                             const int total = c.Find<CountView>()->Count() + request.add;
                                             return WindowAnswer<CountAnswer>{
                                                 .opened = true, .code = 1, .output = {.total = total}};
                                           },
                                       .needs = NeedsViews<CountView>()}));
  WindowContext bare(services);
  WindowContext full(services);
  full.Offer<CountView>(&both);

  const auto opened = kinds.Open(kCounterKind, full, {.add = 3});
  EXPECT_TRUE(opened.opened);
  EXPECT_EQ(opened.code, 1);
  EXPECT_EQ(opened.output.total, 10);
  EXPECT_FALSE(kinds.Open(kCounterKind, bare, {.add = 3}).opened);
  EXPECT_FALSE(kinds.Open(kCounterAsTextKind, full, "3").opened) << "the text of a kind with other types";
  EXPECT_FALSE(kinds.Open(kEchoKind, full, "IBM").opened) << "no row";
  // The registry's row is the typed one; its record is never read untyped.
  ASSERT_NE(kinds.Find(kCounterKind.text), nullptr);
  EXPECT_TRUE(kinds.Find(kCounterKind.text)->call);
}

// A kind opened in several ways takes each of them typed, and the port's
// call names the text a way carries; a row's layout channel answers the
// layout's own records under the kind's text, beside the kind's opening, and
// a channel of another kind's text is refused with its row.
TEST(WindowKinds, AKindOfWaysAndItsLayoutChannelAnswerEachTheirOwnRecords) {
  plat::WindowServices services;
  WindowKinds kinds;
  std::vector<std::string> seen;
  constexpr WindowKind<std::variant<std::string, CountRequest>, int> kWaysKind{"Ways"};
  constexpr LayoutChannel<OrderBarEntry> kWaysLayout{"Ways"};
  constexpr LayoutChannel<OrderBarEntry> kOtherLayout{"Other"};
  ASSERT_TRUE(kinds.Add(kEchoKind, {.open = [&seen](WindowContext &, const std::string &text) {
                          seen.push_back("echo " + text);
                          return WindowAnswer<>{.opened = true, .code = 2};
                        }}));
  auto ways = [&seen](WindowContext &, const std::variant<std::string, CountRequest> &request) {
    const std::string *text = std::get_if<std::string>(&request);
    seen.push_back(text ? "ways " + *text : "ways record");
    return WindowAnswer<int>{.opened = true, .code = 0, .output = 5};
  };
  auto layout = [&seen](WindowContext &, const LayoutRequest<OrderBarEntry> &request) {
    if (std::holds_alternative<LayoutSlotCount>(request))
      return WindowAnswer<std::vector<OrderBarEntry>>{.opened = true, .code = 3};
    if (std::holds_alternative<LayoutOpenWindows>(request))
      return WindowAnswer<std::vector<OrderBarEntry>>{
          .opened = true, .code = 1, .output = {OrderBarEntry{.pos = {1, 2, 3, 4}, .text = "IBM", .valid = true}}};
    const auto *saved = std::get_if<LayoutOpenEntry<OrderBarEntry>>(&request);
    if (!saved)
      return WindowAnswer<std::vector<OrderBarEntry>>{};
    seen.push_back("layout " + saved->key + " " + saved->entry.text);
    return WindowAnswer<std::vector<OrderBarEntry>>{.opened = true};
  };
  EXPECT_FALSE(kinds.Add(kWaysKind, {.open = ways, .layout = LayoutRow(kOtherLayout, layout)}))
      << "the channel of another kind";
  ASSERT_TRUE(kinds.Add(kWaysKind, {.open = ways, .layout = LayoutRow(kWaysLayout, layout)}));
  WindowContext context(services);
  const auto echo = kinds.Open(kEchoKind, context, "IBM");
  EXPECT_TRUE(echo.opened);
  EXPECT_EQ(echo.code, 2);
  EXPECT_EQ(kinds.Open(kWaysKind, context, std::string("MSFT")).output, 5);
  EXPECT_EQ(kinds.Open(kWaysKind, context, CountRequest{}).output, 5);

  EXPECT_EQ(kinds.Open(kWaysLayout, context, LayoutSlotCount{}).code, 3);
  const auto listed = kinds.Open(kWaysLayout, context, LayoutOpenWindows{});
  ASSERT_EQ(listed.output.size(), 1u);
  EXPECT_EQ(listed.output[0].text, "IBM");
  EXPECT_TRUE(
      kinds.Open(kWaysLayout, context, LayoutOpenEntry<OrderBarEntry>{.key = "Window2", .entry = listed.output[0]})
          .opened);
  EXPECT_FALSE(kinds.Open(kWaysLayout, context, LayoutSave{}).opened) << "what the kind does not answer";
  EXPECT_FALSE(kinds.Open(LayoutChannel<QuoteWatchEntry>{"Ways"}, context, LayoutOpenWindows{}).opened)
      << "a channel of the kind's text with another entry";
  EXPECT_EQ(seen, (std::vector<std::string>{"echo IBM", "ways MSFT", "ways record", "layout Window2 IBM"}));

  // The port's call names the text its request carries, in whatever way.
  WindowAnswer<int> answer;
  const std::variant<std::string, CountRequest> byText = std::string("AAPL");
  EXPECT_EQ(*WindowCall(kWaysKind, byText, answer).Text(), "AAPL");
  const std::variant<std::string, CountRequest> byRecord = CountRequest{};
  EXPECT_EQ(WindowCall(kWaysKind, byRecord, answer).Text(), nullptr);
  WindowAnswer<std::vector<OrderBarEntry>> layoutAnswer;
  const LayoutRequest<OrderBarEntry> reopen = LayoutOpenEntry<OrderBarEntry>{.key = "Window7", .entry = {}};
  EXPECT_EQ(*WindowCall(kWaysLayout, reopen, layoutAnswer).Text(), "Window7");
}

// The port's call reads back only for a holder of its own kind; any holder
// may answer whether it opened.
TEST(WindowCall, OnlyItsOwnKindReadsTheRequestAndAnyHolderMarksTheAnswer) {
  WindowAnswer<CountAnswer> answer;
  const CountRequest request{.add = 4};
  const WindowCall call(kCounterKind, request, answer);
  EXPECT_EQ(call.Kind(), "Counter");
  EXPECT_TRUE(call.Is(kCounterKind));
  EXPECT_FALSE(call.Is(kCounterAsTextKind));
  EXPECT_EQ(call.RequestOf(kCounterAsTextKind), nullptr);
  EXPECT_EQ(call.Text(), nullptr);
  ASSERT_NE(call.RequestOf(kCounterKind), nullptr);
  EXPECT_EQ(call.RequestOf(kCounterKind)->add, 4);
  EXPECT_FALSE(call.Answer(kCounterAsTextKind, {.opened = true}));
  EXPECT_FALSE(answer.opened);
  call.Mark(true, 7);
  EXPECT_TRUE(answer.opened);
  EXPECT_EQ(answer.code, 7);
  EXPECT_TRUE(call.Answer(kCounterKind, {.opened = true, .code = 1, .output = {.total = 9}}));
  EXPECT_EQ(answer.output.total, 9);

  WindowAnswer<> echoed;
  const std::string symbol = "IBM";
  const WindowCall text(kEchoKind, symbol, echoed);
  ASSERT_NE(text.Text(), nullptr);
  EXPECT_EQ(*text.Text(), "IBM");
}

} // namespace
} // namespace qel
