#include "app/ui/context/WindowArea.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// Three views areas offer one another, and a role of the document.
struct ViewA {
  int value = 0;
};
struct ViewB {
  int value = 0;
};
struct ViewC {
  int value = 0;
};
struct SomeRole {
  int value = 7;
};

class NoWindows final : public AreaWindows {
public:
  void OpenCall(const WindowCall &) override {}
  bool HasKind(const std::string &) const override { return false; }
  int CloseByKind(const std::string &) override { return 0; }
  void SetKindCloser(const std::string &, std::function<int()>) override {}
  void NotifyKind(const std::string &, WindowNote) override {}
  void NotifyKind(const std::string &, WindowNote, const std::string &) override {}
  void NotifyAll(WindowNote, const std::string &) override {}
  void *FindView(std::type_index) const override { return nullptr; }
};

class FakeAreaHost final : public WindowAreaHost {
public:
  void *FindRole(std::type_index role) const override { return roles.Get(role); }
  void *FindView(std::type_index view) const override { return views.Get(view); }
  void OfferView(std::type_index view, void *pointer) override {
    offers.push_back(TypeName(view) + (pointer ? "" : " taken back"));
    if (view == typeid(ViewA))
      views.Offer<ViewA>(static_cast<ViewA *>(pointer));
    else if (view == typeid(ViewB))
      views.Offer<ViewB>(static_cast<ViewB *>(pointer));
    else if (view == typeid(ViewC))
      views.Offer<ViewC>(static_cast<ViewC *>(pointer));
  }
  WindowKinds &Kinds() override { return kinds; }
  plat::WindowServices &Services() override { return fakes.services; }
  AreaWindows &Windows() override { return windows; }
  plat::WindowId Owner() const override { return 42; }
  void SetCommand(int id, std::function<void()> handler, std::function<bool()>) override {
    if (handler)
      commands[id] = std::move(handler);
    else
      commands.erase(id);
  }

  ViewSet roles;
  ViewSet views;
  WindowKinds kinds;
  plat::FakeWindowServices fakes;
  NoWindows windows;
  std::map<int, std::function<void()>> commands;
  std::vector<std::string> offers;
};

// An area of the test: what it declares, and a trace of what it did and
// found, in one journal the areas share.
class TraceArea final : public WindowArea {
public:
  TraceArea(std::string name, WindowAreaDeclaration declared, std::vector<std::string> &journal)
      : m_name(std::move(name)), m_declared(std::move(declared)), m_journal(journal) {}

  const char *Name() const override { return m_name.c_str(); }
  WindowAreaDeclaration Declare() const override { return m_declared; }
  void Connect(WindowAreaContext &context) override {
    std::string found;
    for (const std::type_index &need : m_declared.needs) {
      const bool there = (need == typeid(ViewA) && context.Find<ViewA>()) ||
                         (need == typeid(ViewB) && context.Find<ViewB>()) ||
                         (need == typeid(ViewC) && context.Find<ViewC>());
      found += there ? "+" : "-";
    }
    if (SomeRole *role = context.FindRole<SomeRole>())
      found += "r" + std::to_string(role->value);
    m_journal.push_back("connect " + m_name + " " + found);
    for (const std::type_index &offer : m_declared.offers) {
      if (offer == typeid(ViewA))
        context.Offer<ViewA>(&m_a);
      if (offer == typeid(ViewB))
        context.Offer<ViewB>(&m_b);
      if (offer == typeid(ViewC))
        context.Offer<ViewC>(&m_c);
    }
    if (m_offerUndeclared)
      context.Offer<ViewC>(&m_c);
    if (m_command)
      context.AddCommand(m_command, [this] { m_journal.push_back("command " + m_name); });
  }
  void Close() override { m_journal.push_back("close " + m_name); }
  ~TraceArea() override { m_journal.push_back("free " + m_name); }

  bool m_offerUndeclared = false;
  int m_command = 0;

private:
  std::string m_name;
  WindowAreaDeclaration m_declared;
  std::vector<std::string> &m_journal;
  ViewA m_a;
  ViewB m_b;
  ViewC m_c;
};

constexpr PlainWindowKind kKindX{"KindX"};

void RegisterKindX(WindowKinds &kinds) {
  kinds.Add(kKindX, {.open = [](WindowContext &, const NoWindowRecord &) { return WindowAnswer<>{}; }});
}

// Written in the wrong order, the areas connect after the areas whose views
// they read (the free ones in written order); each finds what was offered
// before it, and the role only when it declared it; the kinds are registered before any connects; the
// close runs backwards, closing each area before its offers and commands
// are taken back and freeing it after.
TEST(WindowAreasTest, AreasConnectInTheOrderTheirNeedsGiveAndCloseInReverse) {
  std::vector<std::string> journal;
  FakeAreaHost host;
  SomeRole role;
  host.roles.Offer<SomeRole>(&role);
  auto areas = std::make_unique<WindowAreas>();
  areas->Add(std::make_unique<TraceArea>(
      "Reader", WindowAreaDeclaration{.needs = Types<ViewA, ViewB>(), .offers = Types<ViewC>()}, journal));
  areas->Add(std::make_unique<TraceArea>(
      "Middle", WindowAreaDeclaration{.roles = Types<SomeRole>(), .needs = Types<ViewA>(), .offers = Types<ViewB>()},
      journal));
  auto first = std::make_unique<TraceArea>(
      "First", WindowAreaDeclaration{.offers = Types<ViewA>(), .kinds = RegisterKindX}, journal);
  first->m_command = 20066;
  areas->Add(std::move(first));
  // A need nobody offers is the station's own: it orders nothing.
  areas->Add(std::make_unique<TraceArea>("Free", WindowAreaDeclaration{.needs = Types<SomeRole>()}, journal));

  ASSERT_TRUE(areas->Connect(host)) << areas->Fault();
  EXPECT_EQ(journal,
            (std::vector<std::string>{"connect First ", "connect Middle +r7", "connect Reader ++", "connect Free -"}));
  EXPECT_NE(host.kinds.Find("KindX"), nullptr);
  ASSERT_EQ(host.commands.count(20066), 1u);
  host.commands[20066]();
  EXPECT_EQ(journal.back(), "command First");

  journal.clear();
  areas->Close();
  EXPECT_EQ(journal, (std::vector<std::string>{"close Free", "free Free", "close Reader", "free Reader", "close Middle",
                                               "free Middle", "close First", "free First"}));
  EXPECT_EQ(host.offers, (std::vector<std::string>{"ViewA", "ViewB", "ViewC", "ViewC taken back", "ViewB taken back",
                                                   "ViewA taken back"}));
  EXPECT_EQ(host.commands.count(20066), 0u);
  EXPECT_EQ(host.views.Find<ViewA>(), nullptr);
  // A second close, and the list's end, do nothing more.
  journal.clear();
  areas->Close();
  areas.reset();
  EXPECT_TRUE(journal.empty());
}

// A circle of needs or two offers of one view is refused before anything
// registers or connects, with the areas named.
TEST(WindowAreasTest, ACircleOrATwiceOfferedViewIsRefusedBeforeAnyAreaConnects) {
  struct Case {
    const char *name;
    WindowAreaDeclaration one;
    WindowAreaDeclaration two;
    std::string fault;
  };
  const Case cases[] = {
      {"circle",
       {.needs = Types<ViewB>(), .offers = Types<ViewA>(), .kinds = RegisterKindX},
       {.needs = Types<ViewA>(), .offers = Types<ViewB>()},
       "the needs of these areas go round in a circle: One Two"},
      {"twice",
       {.offers = Types<ViewA>(), .kinds = RegisterKindX},
       {.offers = Types<ViewB, ViewA>()},
       "two areas offer ViewA: One and Two"},
  };
  for (const Case &c : cases) {
    std::vector<std::string> journal;
    FakeAreaHost host;
    WindowAreas areas;
    areas.Add(std::make_unique<TraceArea>("One", c.one, journal));
    areas.Add(std::make_unique<TraceArea>("Two", c.two, journal));
    EXPECT_FALSE(areas.Connect(host)) << c.name;
    EXPECT_EQ(areas.Fault(), c.fault) << c.name;
    EXPECT_EQ(areas.Graph(), "refused: " + c.fault + "\n") << c.name;
    EXPECT_TRUE(journal.empty()) << c.name;
    EXPECT_EQ(host.kinds.Find("KindX"), nullptr) << c.name;
    EXPECT_TRUE(host.offers.empty()) << c.name;
  }
}

// An area offers only what it declared: another view is not offered, and
// the area's declared offers still are.
TEST(WindowAreasTest, AnUndeclaredOfferIsRefused) {
  std::vector<std::string> journal;
  FakeAreaHost host;
  WindowAreas areas;
  auto area = std::make_unique<TraceArea>("Sly", WindowAreaDeclaration{.offers = Types<ViewA>()}, journal);
  area->m_offerUndeclared = true;
  areas.Add(std::move(area));
  ASSERT_TRUE(areas.Connect(host));
  EXPECT_NE(host.views.Find<ViewA>(), nullptr);
  EXPECT_EQ(host.views.Find<ViewC>(), nullptr);
  areas.Close();
  EXPECT_EQ(host.offers, (std::vector<std::string>{"ViewA", "ViewA taken back"}));
}

// An area that reads the station's own views and roles as it connects:
// what it found, or the fault its NeedRole raised.
class StationReaderArea final : public WindowArea {
public:
  explicit StationReaderArea(WindowAreaDeclaration declared) : m_declared(std::move(declared)) {}
  const char *Name() const override { return "Reader"; }
  WindowAreaDeclaration Declare() const override { return m_declared; }
  void Connect(WindowAreaContext &context) override {
    found = context.Find<SomeRole>();
    view = context.Find<ViewA>();
    needed = &context.NeedRole<SomeRole>("the reader's windows");
  }
  void Close() override {}

  SomeRole *found = nullptr;
  ViewA *view = nullptr;
  SomeRole *needed = nullptr;

private:
  WindowAreaDeclaration m_declared;
};

// A declared need no area offers is answered by the role the document
// offers under that type; a view the station offers wins over it, and an
// undeclared need is not looked up among the roles.
TEST(WindowAreasTest, ADeclaredNeedNoAreaOffersIsTheDocumentsRole) {
  SomeRole role;
  ViewA stationView;
  ViewA roleView;
  struct Case {
    const char *name;
    std::vector<std::type_index> needs;
    bool stationOffersViewA;
    bool findsRole;
    ViewA *view;
  };
  const Case cases[] = {
      {"declared needs", Types<SomeRole, ViewA>(), false, true, &roleView},
      {"the station's view first", Types<SomeRole, ViewA>(), true, true, &stationView},
      {"undeclared", {}, false, false, nullptr},
  };
  for (const Case &c : cases) {
    FakeAreaHost host;
    host.roles.Offer<SomeRole>(&role).Offer<ViewA>(&roleView);
    if (c.stationOffersViewA)
      host.views.Offer<ViewA>(&stationView);
    WindowAreas areas;
    auto area =
        std::make_unique<StationReaderArea>(WindowAreaDeclaration{.roles = Types<SomeRole>(), .needs = c.needs});
    StationReaderArea &reader = *area;
    areas.Add(std::move(area));
    ASSERT_TRUE(areas.Connect(host)) << c.name << ": " << areas.Fault();
    EXPECT_EQ(reader.found, c.findsRole ? &role : nullptr) << c.name;
    EXPECT_EQ(reader.view, c.view) << c.name;
    EXPECT_EQ(reader.needed, &role) << c.name;
  }
}

// A role the area needs and nothing answers stops the start-up, naming the
// area and the role: not offered, and offered but not declared.
TEST(WindowAreasTest, ANeededRoleNothingAnswersFailsNamingTheAreaAndTheRole) {
  SomeRole role;
  for (const bool offered : {false, true}) {
    FakeAreaHost host;
    if (offered)
      host.roles.Offer<SomeRole>(&role);
    WindowAreas areas;
    areas.Add(std::make_unique<StationReaderArea>(
        WindowAreaDeclaration{.roles = offered ? std::vector<std::type_index>{} : Types<SomeRole>()}));
    try {
      areas.Connect(host);
      ADD_FAILURE() << "connected without the role, offered " << offered;
    } catch (const std::logic_error &error) {
      EXPECT_STREQ(error.what(), "the reader's windows find no SomeRole") << "offered " << offered;
    }
  }
}

// The graph lists the areas in connect order with what each declares.
TEST(WindowAreasTest, TheGraphListsEachAreaWithItsDeclaration) {
  std::vector<std::string> journal;
  WindowAreas areas;
  areas.Add(std::make_unique<TraceArea>(
      "Reader", WindowAreaDeclaration{.roles = Types<SomeRole>(), .needs = Types<ViewA>()}, journal));
  areas.Add(std::make_unique<TraceArea>(
      "First", WindowAreaDeclaration{.offers = Types<ViewA>(), .kinds = RegisterKindX}, journal));
  EXPECT_EQ(areas.Graph(), "1. First\n   kinds: KindX\n   roles: -\n   needs: -\n   offers: ViewA\n"
                           "2. Reader\n   kinds: -\n   roles: SomeRole\n   needs: ViewA\n   offers: -\n");
}

} // namespace
} // namespace qel
