#include "app/ui/context/WindowKinds.h"

#include <gtest/gtest.h>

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
  ASSERT_TRUE(kinds.Add({.kind = "Counter",
                         .open = [](WindowContext &c, const WindowRequest &r) -> WindowResult {
                           return {.opened = true, .code = c.Find<CountView>()->Count(), .output = r.argument + "!"};
                         },
                         .needs = NeedsViews<CountView>(),
                         .notify = [&notes](WindowContext &, WindowNote,
                                            const std::string &argument) { notes.push_back("Counter " + argument); }}));
  WindowContext bare(services);
  WindowContext full(services);
  full.Offer<CountView>(&both);

  struct Case {
    const char *kind;
    WindowContext *context;
    bool opened;
  } cases[] = {{"Counter", &full, true}, {"Counter", &bare, false}, {"Nothing", &full, false}};
  for (const Case &c : cases) {
    const WindowResult result = kinds.Open(c.kind, *c.context, {.argument = "IBM"});
    EXPECT_EQ(result.opened, c.opened) << c.kind;
    EXPECT_EQ(kinds.CanOpen(c.kind, *c.context), c.opened) << c.kind;
    if (c.opened) {
      EXPECT_EQ(result.code, 7);
      EXPECT_EQ(std::any_cast<std::string>(result.output), "IBM!");
    }
    kinds.Notify(c.kind, *c.context, WindowNote::kStrategyListChanged);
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
  auto open = [](WindowContext &, const WindowRequest &) { return WindowResult{.opened = true}; };
  ASSERT_TRUE(kinds.Add(
      {.kind = "Watch",
       .open = open,
       .needs = NeedsViews<NameView>(),
       .shows = [](WindowContext &c, const std::string &symbol) { return c.Find<NameView>()->Name() == symbol; }}));
  ASSERT_TRUE(kinds.Add({.kind = "Mute", .open = open}));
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
    return [code](WindowContext &, const WindowRequest &) { return WindowResult{.opened = true, .code = code}; };
  };
  EXPECT_TRUE(kinds.Add({.kind = "Dup", .open = answering(1)}));
  EXPECT_FALSE(kinds.Add({.kind = "Dup", .open = answering(2)}));
  WindowContext context(services);
  EXPECT_EQ(kinds.Open("Dup", context, {}).code, 1);
  EXPECT_EQ(kinds.Kinds(), std::vector<std::string>{"Dup"});
}

} // namespace
} // namespace qel
