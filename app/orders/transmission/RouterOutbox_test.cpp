#include "app/orders/transmission/RouterOutbox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/transmission/SpreadMessage.h"
#include "app/orders/transmission/testing/FakeTransmissionHost.h"
#include "libdov/dialect/Notice.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

struct Expected {
  std::string destination;
  char kind;
  std::string text;
};

// Each operation with the letter it puts on the wire.
struct Operation {
  const char *name;
  std::function<int(RouterOutbox &)> send;
  Expected wire;
};

// A fill of 100 of an order of 1,000 IBM at 10.5 with 400 done.
RouterStreetFill StreetFillRow(bool dialect) {
  return {
      .firmOnHeader = "KTW",
      .order = {.branch = "ABC",
                .sequence = 12,
                .symbol = "IBM",
                .priceText = "10.5",
                .timeInForce = "DAY",
                .date = 261228,
                .account = "C1",
                .leaves = 600,
                .dialect = dialect,
                .route = "NYSE"},
      .shown =
          {.branchSeq = "ABC 12", .side = "BOT", .quantity = "100", .symbol = "IBM", .price = "10.5", .contra = "RUZA"},
      .filled = 100,
      .newYork = {.wHour = 9, .wMinute = 31, .wSecond = 5}};
}

// The desk's answer of a fill to a book order's request.
void BookFill(dov::CZovevFIX &message) {
  message.ParseOrder(R"(<DOVFIX 11="a15-ABC-1" 55="IBM" 54="1" 38="100" 40="2" 44="25.5" />)", false);
  message.SetField(dov::tag::kMsgType, "8");
  message.SetField(dov::tag::kOrdStatus, "2");
  message.SetField(dov::tag::kText, "Filled");
  message.SetField(dov::tag::kLastShares, "100");
  message.SetField(dov::tag::kTransactTime, "20261217-09:30:00");
}

std::vector<Operation> Operations() {
  return {
      // The desk book's answers.
      {"book answer to the branch",
       [](RouterOutbox &o) {
         dov::CZovevFIX message;
         BookFill(message);
         return o.BookAnswer({.kind = BookAnswerKind::kFill, .destination = "ABC;HOME", .message = message});
       },
       {"ABC;HOME", 'X',
        R"(<DOVFIX 11="???-ABC-1" 55="IBM" 54="1" 38="100" 40="2" 44="25.500000" 35="8" 39="2" 58="Filled" 32="100" )"
        R"(60="????????-09:30:00"/>)"}},
      {"book answer to the book",
       [](RouterOutbox &o) {
         dov::CZovevFIX message;
         BookFill(message);
         return o.BookAnswer(
             {.kind = BookAnswerKind::kFill, .destination = "NYSE;HOME", .message = message, .bookUpdate = true});
       },
       {"NYSE;HOME", 'X',
        "<BookUpdate>\r\n"
        R"(<DOVFIX 11="???-ABC-1" 55="IBM" 54="1" 38="100" 40="2" 44="25.500000" 35="8" 39="2" 58="Filled" 32="100" )"
        R"(60="????????-09:30:00"/>)"
        "\r\n</BookUpdate>"}},
      {"book claim",
       [](RouterOutbox &o) { return o.BookClaim({.destination = "DESKQ;HOME", .line = "a15-ABC-1 IBM JOE"}); },
       {"DESKQ;HOME", 'L', "LCL_MSG_CLAIM a15-ABC-1 IBM JOE"}},
      {"new order",
       [](RouterOutbox &o) { return o.NewOrder({.destination = "NYSE", .text = "<DOVFIX 11=\"A\"/>"}); },
       {"NYSE", 'X', "<DOVFIX 11=\"A\"/>"}},
      {"text new order",
       [](RouterOutbox &o) { return o.NewOrder({.destination = "NYSE", .kind = 'O', .text = "BUY"}); },
       {"NYSE", 'O', "BUY"}},
      {"admin",
       [](RouterOutbox &o) { return o.Admin({.destination = "ADM", .text = "ADMIN X"}); },
       {"ADM", 'X', "ADMIN X"}},
      {"cancel",
       [](RouterOutbox &o) { return o.Cancel({.destination = "ARCA", .kind = 'O', .text = "CXL"}); },
       {"ARCA", 'O', "CXL"}},
      {"change",
       [](RouterOutbox &o) { return o.Change({.destination = "AWY", .kind = 'L', .text = "CHG"}); },
       {"AWY", 'L', "CHG"}},
      {"element",
       [](RouterOutbox &o) { return o.Element({.destination = "NOTICE", .element = "<QelNotice/>"}); },
       {"NOTICE", 'X', "<QelNotice/>"}},
      {"allocation",
       [](RouterOutbox &o) { return o.Allocation({.destination = "ALLOC", .element = "<Alloc/>"}); },
       {"ALLOC", 'X', "<Alloc/>"}},
      {"notice",
       [](RouterOutbox &o) {
         dov::NoticeMessage notice;
         notice.SetAttribute("Tr", "JD");
         notice.SetAttribute("StaID", "S1");
         notice.SetAttribute("NoticeText", "Held");
         notice.SetErrLvl(4);
         return o.Notice(notice);
       },
       {"NOTICE", 'X',
        [] {
          dov::NoticeMessage notice;
          notice.SetAttribute("Tr", "JD");
          notice.SetAttribute("StaID", "S1");
          notice.SetAttribute("NoticeText", "Held");
          notice.SetErrLvl(4);
          return notice.Format();
        }()}},
      {"locate",
       [](RouterOutbox &o) { return o.Locate({.type = "REQ", .account = "A", .clOrdId = "S1LAAA"}); },
       {"SLLOCATE", 'X',
        R"(<StockLocate Acct="A" ClOrdID="S1LAAA" Qty="" ReplyTo="" SID="" Sym="" Tm="" Tr="" )"
        R"(Type="REQ" />)"}},
      {"station notice",
       [](RouterOutbox &o) {
         return o.StationNotice(
             {.trader = "JD",
              .stationId = "S1",
              .branch = "ABC",
              .notice = {.text = "Held \"now\"\r\n", .errorLevel = 1, .customer = "C1", .quantity = 5}});
       },
       {"NOTICE", 'X',
        R"(<QelNotice Br="ABC" Cust="C1" ErrLvl="1" NoticeText="Held 'now'  " Qty="5" StaID="S1" Tr="JD" />)"}},
      {"trade report",
       [](RouterOutbox &o) {
         const auto report = dov::XmlElement::Parse(R"(<TradeRpt Sym="IBM" ExQuan="100" />)");
         return o.TradeReport({.queue = "ACTPU", .report = *report});
       },
       {"ACTPU", 'X', R"(<TradeRpt ExQuan="100" Sym="IBM" />)"}},
      {"server change",
       [](RouterOutbox &o) { return o.ServerChange({.branch = "BR1", .trader = "TRADER", .server = "BACKUP1"}); },
       {"Problem", 'J', "BRANCH: [BR1] TRADER: [TRADER]\nRTR CHANGE TO BACKUP1"}},
      {"allocation delete",
       [](RouterOutbox &o) {
         return o.AllocationDelete({.allocationId = "TRD01,5",
                                    .branch = "BR7",
                                    .trader = "JSMITH",
                                    .firmOnHeader = "DOV",
                                    .logonBranch = "BR1",
                                    .newYork = {.wYear = 2026, .wMonth = 12, .wDay = 16}});
       },
       {"AWY", 'L', "DOV BR1 xxxx R ?????? ????\nLCL_MSG_ALOC_DEL 20261216\nTRD01,5 BR7 JSMITH\nBR1\n"}},
      {"allocation element delete",
       [](RouterOutbox &o) {
         return o.AllocationDelete(
             {.element = true, .allocationId = "BR1-WS01-3", .branch = "BR1", .trader = "JSMITH"});
       },
       {"ALLOC", 'X', R"(<Allocation AllocID="BR1-WS01-3" Br="BR1" Del="Y" Tr="JSMITH" />)"}},
      {"security information request",
       [](RouterOutbox &o) { return o.SecurityInfo({.cusip = "912828XG0"}); },
       {"FIX-ME", 'X', "<SecurityInfoReq Cusip=\"912828XG0\"/>"}},
      {"conditional echo",
       [](RouterOutbox &o) {
         return o.ConditionalEcho({.attributes = {{"Ty", "Stop"}, {"Key", "K1"}}});
       },
       {"ECHO", 'X', R"(<Conditional Key="K1" Ty="Stop" />)"}},
      {"street fill",
       [](RouterOutbox &o) { return o.StreetFill(StreetFillRow(false)); },
       {"AWY", 'L',
        "KTW MAN xxxx R ?????? ????\nABC 12\nBOT\n100 IBM 10.5\nON 10.5 LMT \nLVS 500 DAY\n\n000 RUZA0 /0 093105\n"}},
      {"dialect street fill",
       [](RouterOutbox &o) { return o.StreetFill(StreetFillRow(true)); },
       {"NYSE;ABC;HOME", 'X',
        R"(<DOVFIX 11="???-ABC-12" 10033="ABC" 207="RUZA" 128="KTW" 54="1" 151="500" 40="2" 44="10.500000" )"
        R"(10006="10.5 LMT" 31="10.500000" 32="100" 60="????????-09:31:05" 10034="12" 55="IBM" 59="0" 10048="RUZA" )"
        R"(99="0.000000" 143="MAN" 35="8" 39="1" 150="1"/>)"}},
      {"street commission",
       [](RouterOutbox &o) {
         return o.StreetCommission({.firmOnHeader = "KTW",
                                    .branch = "BRX",
                                    .order = StreetFillRow(false).order,
                                    .fields = {.customer = "C1",
                                               .kind = StreetCommissionKind::kTotal,
                                               .commission = "12.50",
                                               .rep = "REPLONG"},
                                    .newYork = {.wHour = 9, .wMinute = 31, .wSecond = 5, .wMilliseconds = 250}});
       },
       {"AWY", 'L',
        "KTW BRX xxxx R ?????? ????\n\nCC_LCL_MSG ABC 12 IBM 261228 C1 NOEXCUST 093105.50  TOTAL 12.50 REP "}},
      // The blotter's, the document's and the tools' own sends.
      {"new spread",
       [](RouterOutbox &o) {
         return o.NewSpread({.destination = "CBOE",
                             .form = NewSpreadForm::kTicket,
                             .fields = {.quantity = 2, .price = "0.5", .branch = "B1", .account = "A1", .legCount = 2},
                             .maxShow = "1"});
       },
       {"CBOE", 'X',
        R"(<Spread MTy="N" Qty="2" Prc="0.5" Brn="B1" Cus="A1" Trd="" Sta="" Grp="" Aon="N" Tif="" Cnt="2" Sym="" )"
        R"(MaxShow="1" />x)"}},
      {"spread cancel",
       [](RouterOutbox &o) { return o.SpreadCancel({.branch = "B1", .station = "S1", .groupId = "BAAC"}); },
       {"?", 'X', R"(<Spread MTy="X" Brn="B1" Sta="S1" Grp="BAAC" /> x)"}},
      {"cross cancel",
       [](RouterOutbox &o) {
         return o.CrossCancel({.destination = "CBOE", .branch = "ABC", .station = "ST1", .group = "CAAB"});
       },
       {"CBOE", 'X', R"(<Cross MTy="X" Brn="ABC" Sta="ST1" Grp="CAAB" /> x)"}},
      // The point-and-click cross and its snapshot, byte for byte as the
      // window wrote them before it handed the door a record.
      {"stock cross",
       [](RouterOutbox &o) {
         return o.StockCross({.destination = "XXTAL",
                              .quantity = 1000,
                              .priceText = "10.01",
                              .buyBranch = "BB1",
                              .sellBranch = "SB1",
                              .buyCustomer = "BUYER",
                              .sellCustomer = "SELLER",
                              .trader = "JOE",
                              .station = "ST1",
                              .crossId = "X0001",
                              .symbol = "IBM"});
       },
       {"XXTAL", 'X',
        R"(<Cross MTy="N" Qty="1000" Prc="10.01" BrnBuy="BB1" BrnSl="SB1" CusBuy="BUYER" CusSl="SELLER" Trd="JOE" )"
        R"(Sta="ST1" Grp="X0001" Tif="DAY" Cnt="2" Sym="IBM"/>x)"}},
      {"stock cross snapshot",
       [](RouterOutbox &o) {
         dov::XmlElement snapshot("CrossSnapshot");
         snapshot.SetAttribute("Ask", "10.02");
         snapshot.SetAttribute("Sym", "IBM");
         return o.StockCrossSnapshot({.destination = "XSNAP", .snapshot = snapshot});
       },
       {"XSNAP", 'X', R"(<CrossSnapshot Ask="10.02" Sym="IBM" />)"}},
      {"list execute request",
       [](RouterOutbox &o) {
         return o.ListRequest(
             {.destinations = "R1;R2",
              .listId = "ABC",
              .branch = "BR1",
              .tradeDate = 260105,
              .newYork = {.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 14, .wMinute = 5, .wSecond = 9}});
       },
       {"R1;R2", 'X', R"(<DOVFIX 11="???-BR1-!SEQ!" 60="????????-14:05:09" 35="L" 66="ABC"/>)"}},
      {"list cancel request",
       [](RouterOutbox &o) {
         return o.ListRequest({.kind = RouterListRequestKind::kCancel,
                               .destinations = "R1",
                               .listId = "L7",
                               .branch = "BR1",
                               .tradeDate = 260105,
                               .newYork = {.wYear = 2026, .wMonth = 1, .wDay = 5, .wHour = 9, .wMinute = 30}});
       },
       {"R1", 'X', R"(<DOVFIX 11="???-BR1-!SEQ!" 60="????????-09:30:00" 35="K" 66="L7"/>)"}},
      {"strategy message",
       [](RouterOutbox &o) { return o.StrategyMessage({.queue = "MASTER", .text = "<MasterRpt Ord=\"P1\"/>"}); },
       {"MASTER", 'Z', "<MasterRpt Ord=\"P1\"/>"}},
      {"allocation element",
       [](RouterOutbox &o) {
         const auto element =
             dov::XmlElement::Parse(R"(<Allocation AllocID="BR1-WS01-3" Tr="JS"><Order Name="K1"/></Allocation>)");
         return o.AllocationElement({.element = *element});
       },
       {"ALLOC", 'X', "<Allocation AllocID=\"BR1-WS01-3\" Tr=\"JS\">\n\t<Order Name=\"K1\" /></Allocation>"}},
      {"principal fill",
       [](RouterOutbox &o) {
         return o.PrincipalFill({.firm = "KTW",
                                 .orderBuy = true,
                                 .sellBranch = "ABC",
                                 .sellCustomer = "PRIN1",
                                 .orderAccount = "CUST1",
                                 .quantity = 100,
                                 .symbol = "IBM",
                                 .ticketPriceText = "10.5",
                                 .cashSettlement = true,
                                 .trader = "TRD1",
                                 .customerExtra = "X-K1"});
       },
       {"MAN", 'O', "KTW\nABC !SEQ!\nFILL_ORDER CUST1\nSL\n100 IBM 10.5\nDAY CASH P\n\nPRIN1.TRD1 X-K1\n"}},
      {"principal fill report",
       [](RouterOutbox &o) {
         return o.PrincipalFillReport({.stamp = "KTW MAN xxxx R 010526 1015\n",
                                       .branch = "ABC",
                                       .sequence = 12,
                                       .sideWord = "BOT",
                                       .quantity = 100,
                                       .symbol = "IBM",
                                       .ticketPriceText = "10.5",
                                       .orderPriceText = "10.6",
                                       .timeInForce = "DAY",
                                       .mmid = "RUZA",
                                       .hour = 10,
                                       .minute = 15,
                                       .second = 30});
       },
       {"AWY", 'L',
        "KTW MAN xxxx R ?????? ????\nABC 12\nBOT\n100 IBM 10.5\nON 10.6 LMT\nFILLS DAY\n\n000 RUZA0 /0 101530\n"}},
      {"basket echo",
       [](RouterOutbox &o) {
         return o.BasketEcho({.attributes = {{"Sd", "T"}, {"Br", "NY"}, {"Des", "Tech & more"}}});
       },
       {"ECHO", 'X', R"(<BASKET Br="NY" Des="Tech & more" Sd="T" />)"}},
      {"allocation records",
       [](RouterOutbox &o) {
         return o.AllocationRecords({.firmOnHeader = "KTW",
                                     .branch = "ABC",
                                     .trader = "TRD1",
                                     .newYork = {.wYear = 2026, .wMonth = 1, .wDay = 5},
                                     .sequence = "7",
                                     .shares = {{.account = "ACC_1 ",
                                                 .quantity = "600",
                                                 .commission = "-1",
                                                 .rep = "JS",
                                                 .basis = "Cents/Share",
                                                 .extra = "NOEX"}}});
       },
       {"AWY", 'L',
        "KTW ABC xxxx R ?????? ????\nLCL_MSG_ALOC_CS 20260105\n7\nABC TRD1 S  1\nACC_1 600 -1 JS 1 NOEX\n"}},
  };
}

// The ticket stamp's date and time, and the dialect report's order id and
// date taken from it, are the moment of the send: masked, the rest is
// compared byte for byte.
std::string MaskSendTime(std::string text) {
  if (const size_t stamp = text.find(" xxxx R "); stamp != std::string::npos && stamp < text.find('\n'))
    for (size_t i = stamp + 8; i < text.find('\n'); ++i)
      if (std::isdigit(static_cast<unsigned char>(text[i])))
        text[i] = '?';
  // The report's order id and time begin with the stamp's day.
  for (const std::string_view tag : {"<DOVFIX 11=\"", " 60=\""}) {
    const size_t at = text.find(tag);
    if (at == std::string::npos)
      continue;
    const size_t start = at + tag.size();
    const size_t dash = text.find('-', start);
    if (dash < text.find('"', start))
      for (size_t i = start; i < dash; ++i)
        text[i] = '?';
  }
  return text;
}

TEST(RouterOutbox, EveryOperationHandsItsMessageToTheSessionAsItIs) {
  for (const Operation &op : Operations()) {
    SCOPED_TRACE(op.name);
    RecordingRouterLink link;
    RouterOutbox outbox(&link);
    EXPECT_TRUE(outbox.HasSession());
    EXPECT_EQ(op.send(outbox), RouterOutbox::kSent);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].destination, op.wire.destination);
    EXPECT_EQ(link.sent[0].type, op.wire.kind);
    EXPECT_EQ(MaskSendTime(link.sent[0].body), op.wire.text);
    // The session's refusal comes back unchanged.
    link.result = 4;
    EXPECT_EQ(op.send(outbox), 4);
    EXPECT_EQ(link.sent.size(), 1u);
  }
}

TEST(RouterOutbox, RefusesARecordWhoseTextWouldBreakAndSendsNothing) {
  const struct {
    const char *name;
    std::function<int(RouterOutbox &)> send;
  } cases[] = {
      {"an echo value with a quote",
       [](RouterOutbox &o) {
         return o.ConditionalEcho({.attributes = {{"Ty", "St\"op"}}});
       }},
      {"an echo value with a byte past 126",
       [](RouterOutbox &o) {
         return o.ConditionalEcho({.attributes = {{"Ty", "Stop\x7f"}}});
       }},
      {"an echo name with a blank",
       [](RouterOutbox &o) {
         return o.ConditionalEcho({.attributes = {{"T y", "S"}}});
       }},
      {"a security request for no CUSIP",
       [](RouterOutbox &o) { return o.SecurityInfo({.cusip = "037833100\"/><Order x=\""}); }},
      {"an empty echo name",
       [](RouterOutbox &o) {
         return o.ConditionalEcho({.attributes = {{"", "S"}}});
       }},
      {"a new spread's customer with an ampersand",
       [](RouterOutbox &o) {
         return o.NewSpread({.destination = "ISP", .fields = {.quantity = 1, .account = "A&B", .legCount = 1}});
       }},
      {"a new spread whose leg is no element",
       [](RouterOutbox &o) {
         return o.NewSpread({.destination = "ISP",
                             .fields = {.quantity = 1, .account = "A1", .legCount = 1},
                             .embedLegs = true,
                             .legTexts = {"35=D"}});
       }},
      {"a spread cancel's group id with a quote",
       [](RouterOutbox &o) { return o.SpreadCancel({.branch = "B1", .station = "S1", .groupId = "BA\"AC"}); }},
      {"a cross cancel's station with an ampersand",
       [](RouterOutbox &o) { return o.CrossCancel({.branch = "B1", .station = "S&1", .group = "CAAB"}); }},
      {"a stock cross's seller with a quote",
       [](RouterOutbox &o) { return o.StockCross({.destination = "XXTAL", .quantity = 100, .sellCustomer = "A\"B"}); }},
      {"a stock cross's symbol with an ampersand",
       [](RouterOutbox &o) { return o.StockCross({.destination = "XXTAL", .quantity = 100, .symbol = "AT&T"}); }},
      {"a stock cross's station with a byte past 126",
       [](RouterOutbox &o) { return o.StockCross({.destination = "XXTAL", .quantity = 100, .station = "S\x7f"}); }},
      {"an allocation element too big for its messages",
       [](RouterOutbox &o) {
         dov::XmlElement element("Allocation");
         element.SetAttribute("Big", std::string(dov::kXmlChunkLimit + 10, 'x'));
         return o.AllocationElement({.element = element});
       }},
      {"a basket echo's description with a quote",
       [](RouterOutbox &o) {
         return o.BasketEcho({.attributes = {{"Br", "NY"}, {"Des", "say \"hi\""}}});
       }},
      {"a share's rep with a blank, after an order line",
       [](RouterOutbox &o) {
         return o.AllocationRecords({.orders = {{.branch = "ABC", .sequence = 1, .symbol = "IBM"}},
                                     .shares = {{.account = "A1 ", .quantity = "5", .rep = "J S"}}});
       }},
      {"a book claim with a line break",
       [](RouterOutbox &o) { return o.BookClaim({.destination = "DESKQ;HOME", .line = "a15-ABC-1\nIBM"}); }},
      {"a book answer with a quote in a value",
       [](RouterOutbox &o) {
         dov::CZovevFIX message;
         BookFill(message);
         message.SetField(dov::tag::kText, "Fil\"led");
         return o.BookAnswer({.kind = BookAnswerKind::kFill, .destination = "ABC;HOME", .message = message});
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RecordingRouterLink link;
    RouterOutbox outbox(&link);
    EXPECT_EQ(c.send(outbox), RouterOutbox::kRefused);
    EXPECT_TRUE(link.sent.empty());
  }
}

// A new spread leaves byte for byte as the ready element its senders wrote
// before the outbox wrote it: the header of its form, with the legs inside on
// a spread route.
TEST(RouterOutbox, ANewSpreadLeavesAsTheElementItsSendersWroteBefore) {
  const NewSpreadFields fields{.quantity = 10,
                               .price = "-1.25",
                               .branch = "ABC",
                               .account = "ACCT_1",
                               .trader = "TR1",
                               .station = "ST9",
                               .group = "BAAC",
                               .allOrNone = true,
                               .timeInForce = "DAY",
                               .legCount = 2,
                               .symbol = "IBM"};
  const SpreadCrossFields cross{.type = "1", .contraBranch = "ABC", .contraAccount = "FAC", .stockQuantity = "500"};
  const std::vector<std::string> legs{R"(<DOVFIX 55="IBM" 54="1"/>)", R"(<DOVFIX 55="IBM" 54="2"/>)"};
  const struct {
    const char *name;
    RouterNewSpread spread;
    std::string before; // what the sender handed the outbox as an element
  } cases[] = {
      {"the import's plain form",
       {.destination = "CBOE", .form = NewSpreadForm::kPlain, .fields = fields},
       BuildPlainSpreadMessage(fields).text},
      {"the ticket's form with a max show",
       {.destination = "CBOE", .form = NewSpreadForm::kTicket, .fields = fields, .maxShow = "5"},
       BuildTicketSpreadMessage(fields, "5").text},
      {"the ticket's cross form",
       {.destination = "AUTOM", .form = NewSpreadForm::kCross, .fields = fields, .cross = cross},
       BuildCrossSpreadMessage(fields, cross).text},
      {"the legs inside on a spread route",
       {.destination = "ISP", .form = NewSpreadForm::kTicket, .fields = fields, .embedLegs = true, .legTexts = legs},
       *EmbedSpreadLegs(BuildTicketSpreadMessage(fields, "").text, legs)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    RecordingRouterLink typed;
    RecordingRouterLink element;
    EXPECT_EQ(RouterOutbox(&typed).NewSpread(c.spread), RouterOutbox::kSent);
    EXPECT_EQ(RouterOutbox(&element).Element({.destination = c.spread.destination, .element = c.before}),
              RouterOutbox::kSent);
    ASSERT_EQ(typed.sent.size(), 1u);
    ASSERT_EQ(element.sent.size(), 1u);
    EXPECT_EQ(typed.sent[0].destination, element.sent[0].destination);
    EXPECT_EQ(typed.sent[0].type, 'X');
    EXPECT_EQ(typed.sent[0].type, element.sent[0].type);
    EXPECT_EQ(typed.sent[0].body, element.sent[0].body);
  }
  RecordingRouterLink link;
  RouterOutbox(&link).NewSpread({.destination = "CBOE", .form = NewSpreadForm::kPlain, .fields = fields});
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].body,
            R"(<Spread MTy="N" Qty="10" Prc="-1.25" Brn="ABC" Cus="ACCT_1" Trd="TR1" Sta="ST9" Grp="BAAC" )"
            R"(Aon="Y" Tif="DAY" Cnt="2" Sym="IBM"/>x)");
}

TEST(RouterOutbox, ABookAnswersTwoCopiesAreOneTextTheBooksWrapped) {
  RecordingRouterLink link;
  RouterOutbox outbox(&link);
  dov::CZovevFIX message;
  BookFill(message);
  ASSERT_EQ(outbox.BookAnswer({.kind = BookAnswerKind::kFill, .destination = "ABC;HOME", .message = message}),
            RouterOutbox::kSent);
  ASSERT_EQ(outbox.BookAnswer(
                {.kind = BookAnswerKind::kFill, .destination = "NYSE;HOME", .message = message, .bookUpdate = true}),
            RouterOutbox::kSent);
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[0].body, R"(<DOVFIX 11="a15-ABC-1" 55="IBM" 54="1" 38="100" 40="2" 44="25.500000" 35="8" )"
                               R"(39="2" 58="Filled" 32="100" 60="20261217-09:30:00"/>)");
  EXPECT_EQ(link.sent[1].body, "<BookUpdate>\r\n" + link.sent[0].body + "\r\n</BookUpdate>");
}

TEST(RouterOutbox, NoSessionIsAFailedSendForEveryOperation) {
  for (const Operation &op : Operations()) {
    SCOPED_TRACE(op.name);
    RouterOutbox none(static_cast<OrderRouterLink *>(nullptr));
    EXPECT_FALSE(none.HasSession());
    EXPECT_EQ(op.send(none), RouterOutbox::kNoSession);
    RouterOutbox noClient(static_cast<dov::RouterClient *>(nullptr));
    EXPECT_EQ(op.send(noClient), RouterOutbox::kNoSession);
    none.RunSessionDuty(); // nothing to run, nothing breaks
  }
}

TEST(RouterOutbox, LocatesListTheirAttributesInByteOrderAndRefuseUnsafeValues) {
  RecordingRouterLink link;
  RouterOutbox outbox(&link);
  RouterLocate request{.type = "REQ",
                       .account = "ACC1",
                       .clOrdId = "S1LAAB",
                       .orderId = "ignored",
                       .price = "ignored",
                       .quantity = "500",
                       .replyTo = "ABC",
                       .stationId = "S1",
                       .symbol = "IBM",
                       .time = "2026-01-05_09-30-00.250",
                       .trader = "ABC.JD"};
  RouterLocate accept = request;
  accept.type = "ACCPT";
  accept.orderId = "R7";
  accept.price = "0.05";
  ASSERT_EQ(outbox.Locate(request), RouterOutbox::kSent);
  ASSERT_EQ(outbox.Locate(accept), RouterOutbox::kSent);
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[0].body,
            R"(<StockLocate Acct="ACC1" ClOrdID="S1LAAB" Qty="500" ReplyTo="ABC" SID="S1" Sym="IBM" )"
            R"(Tm="2026-01-05_09-30-00.250" Tr="ABC.JD" Type="REQ" />)");
  EXPECT_EQ(link.sent[1].body,
            R"(<StockLocate Acct="ACC1" ClOrdID="S1LAAB" OrderID="R7" Pr="0.05" Qty="500" ReplyTo="ABC" SID="S1" )"
            R"(Sym="IBM" Tm="2026-01-05_09-30-00.250" Tr="ABC.JD" Type="ACCPT" />)");
  for (const char *bad : {"A\"B", "A<B", "A>B", "A&B", "A\nB"}) {
    RouterLocate refused = request;
    refused.account = bad;
    EXPECT_EQ(outbox.Locate(refused), RouterOutbox::kRefused) << bad;
  }
  request.symbol = std::string(64, 'X');
  EXPECT_EQ(outbox.Locate(request), RouterOutbox::kRefused) << "longer than a field may be: refused, never cut";
  EXPECT_EQ(link.sent.size(), 2u) << "a refused record leaves nothing";
}

TEST(RouterOutbox, CustomerChangesGoAsTheElementToTheOrdersRouteOrAsTheRecordToAwy) {
  RecordingRouterLink link;
  RouterOutbox outbox(&link);
  RouterCustomerChange change{.element = true,
                              .destination = "ISE",
                              .firmOnHeader = "FIRM",
                              .branch = "ABC",
                              .sequence = 5,
                              .symbol = "IBM A",
                              .year = 18,
                              .month = 1,
                              .day = 26,
                              .account = "NEW",
                              .extraCustomer = "O-1",
                              .basis = "Total",
                              .commission = "5",
                              .rep = "JS",
                              .openClose = "C",
                              .newYork = {}};
  ASSERT_EQ(outbox.CustomerChange(change), RouterOutbox::kSent);
  change.element = false;
  change.openClose = "O";
  change.newYork.wYear = 2018;
  change.newYork.wMonth = 1;
  change.newYork.wDay = 26;
  ASSERT_EQ(outbox.CustomerChange(change), RouterOutbox::kSent);
  ASSERT_EQ(link.sent.size(), 2u);
  EXPECT_EQ(link.sent[0].destination, "ISE");
  EXPECT_EQ(link.sent[0].type, 'X');
  // The two-digit year of the order is the century's.
  EXPECT_EQ(link.sent[0].body.rfind(R"(<CUSTCHG BR="ABC" SEQ="5" SYM="IBM_A" DT="20180126" CU="NEW" )", 0), 0u)
      << link.sent[0].body;
  EXPECT_NE(link.sent[0].body.find(R"( EXCU="O-1" BAS="Total" COM="5" REP="JS" OC="C"  /> x)"), std::string::npos)
      << link.sent[0].body;
  EXPECT_EQ(link.sent[1].destination, "AWY");
  EXPECT_EQ(link.sent[1].type, 'L');
  // The record's blanks cut its fields: the symbol's become '_'.
  EXPECT_NE(link.sent[1].body.find("ABC 5 IBM_A 180126 NEW O-1 "), std::string::npos) << link.sent[1].body;
  EXPECT_NE(link.sent[1].body.find(" Total 5 JS OPEN"), std::string::npos) << link.sent[1].body;
  EXPECT_EQ(link.sent[1].body.find("TABLE 0.0000 NOREP"), std::string::npos) << link.sent[1].body;
}

// The batch import's messages carry no blank before the line count; each
// form gathers lines until the header and the lines reach 176 characters,
// and the session's refusal of a message stops the rest.
TEST(RouterOutbox, AllocationRecordsGatherTheirLinesIntoMessages) {
  RouterAllocationRecords records{.form = RouterAllocationForm::kImport,
                                  .firmOnHeader = "KTW",
                                  .branch = "ABC",
                                  .trader = "TRD1",
                                  .newYork = {.wYear = 2026, .wMonth = 1, .wDay = 5},
                                  .sequence = "12"};
  for (int i = 1; i <= 8; ++i)
    records.orders.push_back({.branch = "ABC", .sequence = i, .symbol = "IBM", .year = 2026, .month = 1, .day = 5});
  records.shares = {
      {.account = "B2 ", .quantity = "400", .commission = "0.05", .rep = "KL", .basis = "Odd"},
      {.account = "C3 ", .quantity = "1", .commission = "00", .rep = "TRD1", .basis = "Table", .extra = "NOEX"}};
  RecordingRouterLink link;
  RouterOutbox outbox(&link);
  ASSERT_EQ(outbox.AllocationRecords(records), RouterOutbox::kSent);
  std::vector<std::string> bodies;
  for (const auto &sent : link.sent) {
    EXPECT_EQ(sent.destination, "AWY");
    EXPECT_EQ(sent.type, 'L');
    bodies.push_back(MaskSendTime(sent.body));
  }
  const std::string stamp = "KTW ABC xxxx R ?????? ????\n";
  const std::string ol = stamp + "LCL_MSG_ALOC_OL 20260105\n12\nABC TRD1 S ";
  std::string first;
  int count = 0;
  for (int i = 1; ol.size() + first.size() < 176; ++i, ++count)
    first += "ABC " + std::to_string(i) + " IBM 20260105\n";
  std::string second;
  for (int i = count + 1; i <= 8; ++i)
    second += "ABC " + std::to_string(i) + " IBM 20260105\n";
  ASSERT_LT(count, 8);
  EXPECT_EQ(bodies, (std::vector<std::string>{
                        ol + std::to_string(count) + "\n" + first,
                        ol + std::to_string(8 - count) + "\n" + second,
                        stamp + "LCL_MSG_ALOC_CS 20260105\n12\nABC TRD1 S 2\nB2 400 0.05 KLOdd\nC3 1 00 TRD1 2 NOEX\n",
                    }));
  // The session refuses the second message.
  struct RefusingSecond : RecordingRouterLink {
    int Transmit(const std::string &destination, char type, const std::string &body) override {
      result = sent.size() == 1 ? 4 : 0;
      ++attempts;
      return RecordingRouterLink::Transmit(destination, type, body);
    }
    int attempts = 0;
  } refusing;
  RouterOutbox refusingOutbox(&refusing);
  EXPECT_EQ(refusingOutbox.AllocationRecords(records), 4);
  EXPECT_EQ(refusing.attempts, 2) << "nothing after the refused message";
  EXPECT_EQ(RouterOutbox::RefusedShareField({.account = "A\"1 "}), "account");
  EXPECT_EQ(RouterOutbox::RefusedShareField({.account = "A1 ", .extra = "NO EX"}), "extra");
  EXPECT_EQ(RouterOutbox::RefusedShareField(records.shares[1]), "");
}

NewCrossFields StockCross() {
  return {.quantity = 500,
          .priceText = "10.25",
          .buyBranch = "ABC",
          .sellBranch = "ABD",
          .buyCustomer = "A100",
          .sellCustomer = "B200",
          .trader = "TR1",
          .station = "ST1",
          .group = "CAAB",
          .timeInForce = "DAY",
          .symbol = "XYZ",
          .crossType = {}};
}

// The whole cross's element, byte for byte as the crosses wrote it before
// the outbox took it over, to the cross's destination as it is.
TEST(RouterOutbox, WritesTheNewCrossElementAsTheCrossesDid) {
  const std::string front = R"(<Cross MTy="N" Qty="500" Prc="10.25" BrnBuy="ABC" BrnSl="ABD" CusBuy="A100" )";
  const struct {
    const char *name;
    std::function<void(NewCrossFields &)> change;
    std::string text;
  } cases[] = {
      {"a stock cross", [](NewCrossFields &) {},
       front + R"(CusSl="B200" Trd="TR1" Sta="ST1" Grp="CAAB" Tif="DAY" Cnt="2" Sym="XYZ"/>x)"},
      {"an option cross with its type",
       [](NewCrossFields &f) {
         f.symbol = "XYZ 26A15";
         f.crossType = 3;
       },
       front + R"(CusSl="B200" Trd="TR1" Sta="ST1" Grp="CAAB" Tif="DAY" Cnt="2" Sym="XYZ 26A15" XTy="3"/>x)"},
      {"a market cross with no customers and a type of 0",
       [](NewCrossFields &f) {
         f.priceText = "MKT";
         f.quantity = 0;
         f.buyCustomer.clear();
         f.sellCustomer.clear();
         f.crossType = 0;
       },
       R"(<Cross MTy="N" Qty="0" Prc="MKT" BrnBuy="ABC" BrnSl="ABD" CusBuy="" CusSl="" Trd="TR1" Sta="ST1" )"
       R"(Grp="CAAB" Tif="DAY" Cnt="2" Sym="XYZ" XTy="0"/>x)"},
      {"blanks, quotes of one kind and signs",
       [](NewCrossFields &f) {
         f.quantity = -7;
         f.crossType = -1;
         f.sellCustomer = "A B-1_2";
         f.symbol = "BRK'B=1";
       },
       R"(<Cross MTy="N" Qty="-7" Prc="10.25" BrnBuy="ABC" BrnSl="ABD" CusBuy="A100" CusSl="A B-1_2" Trd="TR1" )"
       R"(Sta="ST1" Grp="CAAB" Tif="DAY" Cnt="2" Sym="BRK'B=1" XTy="-1"/>x)"},
      {"the largest quantity and a byte past 126",
       [](NewCrossFields &f) {
         f.quantity = 2147483647;
         f.timeInForce = "GTC";
         f.trader = "\xc3\xa9";
       },
       R"(<Cross MTy="N" Qty="2147483647" Prc="10.25" BrnBuy="ABC" BrnSl="ABD" CusBuy="A100" CusSl="B200" )"
       "Trd=\"\xc3\xa9\""
       R"( Sta="ST1" Grp="CAAB" Tif="GTC" Cnt="2" Sym="XYZ"/>x)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    NewCrossFields fields = StockCross();
    c.change(fields);
    RecordingRouterLink link;
    RouterOutbox outbox(&link);
    EXPECT_EQ(RouterOutbox::RefusedCrossField(fields), "");
    ASSERT_EQ(outbox.NewCross({.destination = "NYSE", .fields = fields}), RouterOutbox::kSent);
    ASSERT_EQ(link.sent.size(), 1u);
    EXPECT_EQ(link.sent[0].destination, "NYSE");
    EXPECT_EQ(link.sent[0].type, 'X');
    EXPECT_EQ(link.sent[0].body, c.text);
  }
}

// A value that could end an attribute, open a tag or split the message is
// refused, named as the element names its field, and logged; nothing
// leaves. An '&' is refused as every router text refuses it (the cross's
// cancel always did), so a cross that went can always be cancelled.
TEST(RouterOutbox, RefusesANewCrossValueThatIsNotRouterSafe) {
  const struct {
    const char *value;
    bool taken;
  } values[] = {
      {"A\"B", false},  {"A<B", false}, {"A>B", false}, {"A\nB", false},   {"A\tB", false},
      {"A\x7f", false}, {"A&B", false}, {"", true},     {"A B-1_2", true},
  };
  const struct {
    const char *name;
    std::string NewCrossFields::*field;
  } fields[] = {{"Prc", &NewCrossFields::priceText},      {"BrnBuy", &NewCrossFields::buyBranch},
                {"BrnSl", &NewCrossFields::sellBranch},   {"CusBuy", &NewCrossFields::buyCustomer},
                {"CusSl", &NewCrossFields::sellCustomer}, {"Trd", &NewCrossFields::trader},
                {"Sta", &NewCrossFields::station},        {"Grp", &NewCrossFields::group},
                {"Tif", &NewCrossFields::timeInForce},    {"Sym", &NewCrossFields::symbol}};
  for (const auto &field : fields) {
    for (const auto &value : values) {
      SCOPED_TRACE(std::string(field.name) + " = " + value.value);
      dov::ScopedTraceLines trace;
      NewCrossFields cross = StockCross();
      cross.*field.field = value.value;
      RecordingRouterLink link;
      RouterOutbox outbox(&link);
      const int sent = outbox.NewCross({.destination = "NYSE", .fields = cross});
      if (value.taken) {
        EXPECT_EQ(sent, RouterOutbox::kSent);
        EXPECT_EQ(RouterOutbox::RefusedCrossField(cross), "");
        ASSERT_EQ(link.sent.size(), 1u);
        EXPECT_NE(link.sent[0].body.find(std::string(field.name) + "=\"" + value.value + "\""), std::string::npos);
      } else {
        EXPECT_EQ(sent, RouterOutbox::kRefused);
        EXPECT_EQ(RouterOutbox::RefusedCrossField(cross), field.name);
        EXPECT_TRUE(link.sent.empty());
        EXPECT_TRUE(trace.Has(field.name));
      }
    }
  }
}

TEST(RouterOutbox, FollowsTheSessionAsItComesAndGoes) {
  RecordingRouterLink link;
  bool up = false;
  RouterOutbox outbox([&]() -> OrderRouterLink * { return up ? &link : nullptr; });
  EXPECT_EQ(outbox.Element({.destination = "D", .element = "<A/>"}), RouterOutbox::kNoSession);
  up = true;
  EXPECT_EQ(outbox.Element({.destination = "D", .element = "<B/>"}), RouterOutbox::kSent);
  outbox.RunSessionDuty();
  EXPECT_EQ(link.timerDuties, 1);
  ASSERT_EQ(link.sent.size(), 1u);
  EXPECT_EQ(link.sent[0].body, "<B/>");
}

TEST(RouterOutbox, StampsOnlyWhatWasSent) {
  RecordingRouterLink link;
  RouterOutbox outbox(&link);
  EXPECT_EQ(outbox.LastSendTime(), 0);
  outbox.NewOrder({.destination = "N", .text = "1", .stamp = {.newYorkTime = 100, .tick = 1000, .counted = true}});
  EXPECT_EQ(outbox.LastSendTime(), 100);
  EXPECT_EQ(outbox.CountedSends(), 1u);
  // An admin text counts for the rate window but is not the last order.
  outbox.Admin({.destination = "N", .text = "ADMIN", .stamp = {.newYorkTime = 200, .tick = 1500, .counted = true}});
  EXPECT_EQ(outbox.LastSendTime(), 100);
  EXPECT_EQ(outbox.CountedSends(), 2u);
  // An order outside the rate rule is the last order but is not counted.
  outbox.NewOrder({.destination = "N", .text = "2", .stamp = {.newYorkTime = 300, .tick = 1600}});
  EXPECT_EQ(outbox.LastSendTime(), 300);
  EXPECT_EQ(outbox.CountedSends(), 2u);
  // A refused send stamps nothing.
  link.result = 2;
  outbox.NewOrder({.destination = "N", .text = "3", .stamp = {.newYorkTime = 400, .tick = 1700, .counted = true}});
  EXPECT_EQ(outbox.LastSendTime(), 300);
  EXPECT_EQ(outbox.CountedSends(), 2u);
  // The window forgets sends older than it, and keeps one exactly at its edge.
  EXPECT_EQ(outbox.CountedSendsWithin(3000, 2000), 2u);
  EXPECT_EQ(outbox.CountedSendsWithin(3001, 2000), 1u);
  EXPECT_EQ(outbox.CountedSendsWithin(3501, 2000), 0u);
}

} // namespace
} // namespace qel
