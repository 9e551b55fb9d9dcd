/*
 * Exercises the text records a VWAP strategy writes to its message queue: the root opening tag,
 * state changes, settings, summary and adjustments, plus the limits and timing that an adjustment
 * changes. A test makes a strategy through the fixture, empties the queue, sets fields directly,
 * calls one sending or adjusting method, and compares the queued text character by character.
 * Expected records are built from one shared opening tag, so they hold only while the fixture's
 * order, trader and station keep the values written there. Most tests walk a table of cases. Where
 * rows share a strategy, the loop must reset the queue and the fields before each row, or one
 * row's leftovers would show up in the next.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/tools/testing/VwapStrategyTest.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

using testing_strategy::VwapStrategyTest;

// The root opening tag of the fixture's strategy on its parent.
constexpr const char *kVwapRecordsHeader =
    "<Strategy_VWAP Name=\"DAY VWAP\" Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD SID=STA1 >\n";
// Commentary is searched for this as a substring, so whatever surrounds it in the line does not
// matter to the tests.
constexpr const char *kVwapRecordsDropped = "A strategy message to MASTER could not be sent and was dropped";

// Adds queue and commentary access to the strategy fixture, along with two builders: one puts
// together an adjustment record, the other blanks the settings. The helpers keep no state of their
// own; they work on the fixture's manager and host, or on the strategy passed in.
class VwapRecordsTest : public VwapStrategyTest {
protected:
  // The records queued from here on.
  void Drain() {
    // Sending is repeated until the manager reports nothing more to send, so the queue ends up
    // empty by the normal route and not by being erased.
    while (m_manager.SendTypeXmsg_fromQueue()) {
    }
    // What was just sent lands with the host, so it is discarded too; the next check then starts
    // from nothing on both sides.
    m_host.routerMessages.clear();
  }
  // Copies the texts in queue order and takes nothing off the queue, so a test can call it and
  // still look at the last message's destination afterwards.
  std::vector<std::string> Queued() const {
    std::vector<std::string> texts;
    for (const TypeXMessage &message : m_manager.GetTypeXQueue())
      texts.push_back(message.text);
    return texts;
  }
  // True if at least one commentary line contains the text. It does not say how many lines do, so
  // a repeated message passes as well as a single one.
  static bool CommentaryHas(const Strategy &strategy, const std::string &text) {
    for (const std::string &line : strategy.GetCommentary())
      if (line.find(text) != std::string::npos)
        return true;
    return false;
  }
  // The adjustment record as the timer pass assembles it from the pending
  // attributes.
  static std::string AdjustRecord(Strategy_VWAP &strategy) {
    // The pending attributes carry their own leading blank, which is why nothing separates them
    // from the tag name: " Alg=10.0" gives "<Adjust Alg=10.0 />". With nothing pending the element
    // is just "<Adjust />".
    return strategy.GetRecordHeader() + "\t<Adjust" + strategy.m_secondSettings.m_PendingAdjustmentAttributes +
           " />\n</Strategy_VWAP>\n x";
  }
  // Every setting the Settings record reads, at its "not written" value.
  static void ClearRecordSettings(Strategy_VWAP &s) {
    // SettingsRecords runs its rows on one strategy, so a setting missing from this list would
    // leak from one row into the next, or bring the fixture's own value into the expected text.
    s.m_firstSettings.PercentMarketOnOpen = s.m_firstSettings.PercentMarketOnClose = s.m_firstSettings.PercentGoAlong =
        s.m_firstSettings.DurationMinutes = 0;
    s.m_firstSettings.TimeSlice = s.m_firstSettings.TrackLizt = s.m_firstSettings.IgnoreVolumeSpikes = false;
    s.m_firstSettings.MinDurationMinutes = s.m_firstSettings.SharesMaxShow = s.m_firstSettings.StartTimeMinimum_HHMMSS =
        s.m_firstSettings.FinishTimeMaximum_HHMMSS = 0;
    s.m_firstSettings.PercentMaxShow = s.m_secondSettings.TriggerPrice = 0;
    // Zero here is not "not written": mode 0 is a market price, so a cleared strategy still writes
    // Pr=MKT. That is the one attribute in the "nothing set" row.
    s.m_firstSettings.Price_Mkt_Based_or_Pegged = s.m_firstSettings.Price_BidAskLastMid = 0;
    s.m_firstSettings.Price_MoreOrLessAgressive = 0;
    s.m_firstSettings.Price_MoreOrLessAgressive_Cents = s.m_firstSettings.Price_MoreOrLessAgressive_Percent = 0;
    s.m_firstSettings.DynamicAggressivenessAdjustment = s.m_firstSettings.RandomizeQuantity =
        s.m_firstSettings.StayWithinBidAsk = false;
    s.m_firstSettings.QuantityMinimum = s.m_firstSettings.QuantityMaximum = s.m_firstSettings.RandomizePriceCentsBelow =
        0;
    s.m_firstSettings.ReloadAfterDelay_Low = s.m_firstSettings.ReloadAfterDelay_High = 0;
    s.m_firstSettings.Convert2MktOrCxl_MKT = s.m_firstSettings.Convert2MktOrCxl_CXL = false;
    s.m_firstSettings.Convert2MktOrCxl_From = s.m_firstSettings.Convert2MktOrCxl_To =
        s.m_firstSettings.Convert2MktOrCxl_TooFarAway_cents = 0;
    s.m_firstSettings.IgnoreQuantityOutsideLimitPrice = s.m_firstSettings.IgnoreDownTickVolumeForShorts =
        s.m_firstSettings.IgnoreMyVolumeForPercentGoAlong = false;
    s.m_Benchmark.clear();
    s.m_Destination.clear();
    s.m_secondSettings.Destinations4RemovingLiquidity.clear();
    s.m_firstSettings.SuperPeg_Discretion_cents = s.m_firstSettings.SuperPeg_MaxShowQty =
        s.m_firstSettings.SuperPeg_IgnoreQty = 0;
    s.m_secondSettings.MaxShowForSlaves = s.m_secondSettings.MinQuantityForSlaves = s.m_PartialQuantity = 0;
    s.m_firstSettings.AvoidRemovingLiquidity = false;
    s.m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS = 0;
    s.m_secondSettings.MaxPercentOfMarketVolume = 0;
    s.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent = 0;
    s.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent = 0;
    s.m_secondSettings.UseOddLotSizes = s.m_LogRequested = false;
    s.m_secondSettings.VolumeIncrementToIgnore = 0;
  }
};

// --- the root opening tag

TEST_F(VwapRecordsTest, HeaderWritesTheTemplateNameSoThatItReadsBack) {
  // Each row gives the name as set, the exact tag expected, and what a parser gets back from that
  // tag. The last may differ from the first, because characters that would break the record are
  // replaced and not escaped.
  struct Case {
    const char *templateName;
    const char *header;
    const char *readBack;
  };
  // A name is quoted only when it holds a blank or is empty; otherwise it stands bare. The
  // 40-character name is cut to its first 31, ending at "01234". An ampersand becomes a plus, a
  // double quote a single one, angle brackets become blanks, and a tab or a byte outside ASCII
  // becomes a question mark. Since brackets turn into blanks, "A<B>C" then needs the quotes.
  const Case cases[] = {
      {"DAY VWAP", kVwapRecordsHeader, "DAY VWAP"},
      {"FAST", "<Strategy_VWAP Name=FAST Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD SID=STA1 >\n", "FAST"},
      {"A&B", "<Strategy_VWAP Name=A+B Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD SID=STA1 >\n", "A+B"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD",
       "<Strategy_VWAP Name=ABCDEFGHIJKLMNOPQRSTUVWXYZ01234 Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD "
       "SID=STA1 >\n",
       "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
      {"Q\"T", "<Strategy_VWAP Name=Q'T Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD SID=STA1 >\n", "Q'T"},
      {"A<B>C", "<Strategy_VWAP Name=\"A B C\" Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD SID=STA1 >\n",
       "A B C"},
      // Neither may swallow the next attribute or spoil the message.
      {"", "<Strategy_VWAP Name=\"\" Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD SID=STA1 >\n", ""},
      {"T\tX\xE9", "<Strategy_VWAP Name=T?X? Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA Tr=TRD SID=STA1 >\n", "T?X?"},
  };
  Strategy_VWAP &strategy = Make({});
  for (const Case &c : cases) {
    // The tag is rebuilt from the current name on each call, so one strategy serves the whole
    // table.
    strategy.m_TemplateName = c.templateName;
    const std::string header = strategy.GetRecordHeader();
    EXPECT_EQ(header, c.header) << c.templateName;
    // The header alone is not a complete element, so the closing tag is added before parsing.
    const auto root = dov::XmlElement::Parse(header + "</Strategy_VWAP>");
    ASSERT_NE(root, nullptr) << c.templateName;
    ASSERT_NE(root->GetAttribute("Name"), nullptr) << c.templateName;
    EXPECT_EQ(*root->GetAttribute("Name"), c.readBack);
    // Rev directly follows the name. Finding it intact proves that the name ended where it should,
    // which matters most for the empty name: an unquoted empty value could take the next attribute
    // as its own.
    ASSERT_NE(root->GetAttribute("Rev"), nullptr) << c.templateName;
    EXPECT_EQ(*root->GetAttribute("Rev"), "295") << c.templateName;
  }
}

TEST_F(VwapRecordsTest, HeaderLeavesOutWhatItCannotWrite) {
  // A value with a blank or a quote would be read as something else.
  m_host.trader = "T R";
  m_host.station = "S\"1";
  Strategy_VWAP &strategy = Make({});
  // Unlike the template name, which is altered to fit, an identifier is left out whole, since a
  // changed trader or station would name someone else. The attributes around it stay in place and
  // the omission is traced.
  EXPECT_EQ(strategy.GetRecordHeader(),
            "<Strategy_VWAP Name=\"DAY VWAP\" Rev=295 Ord=S1Q-BR-1 BS=BUY Sym=IBM Br=BRA >\n");
  EXPECT_TRUE(m_trace.Has("Tr=\"T R\" cannot be written in a strategy record: left out"));
  EXPECT_TRUE(m_trace.Has("SID=\"S\"1\" cannot be written in a strategy record: left out"));

  m_host.station = "STA1";
  // With no parent there is no order to describe, so Ord, BS and Sym are missing. Tr is missing
  // for the other reason, as the trader still holds a blank, while the repaired station is written
  // again.
  Strategy_VWAP &loose = Make({}, nullptr);
  EXPECT_EQ(loose.GetRecordHeader(), "<Strategy_VWAP Name=\"DAY VWAP\" Rev=295 Br=BRA SID=STA1 >\n");
}

TEST_F(VwapRecordsTest, ARecordThatCannotBeWrittenWholeIsDroppedWithACommentaryLine) {
  Strategy_VWAP &strategy = Make({});
  // The queue must be empty before the first case, because the proof that a record was dropped is
  // that nothing at all is queued.
  Drain();
  struct Case {
    const char *what;
    std::function<void()> send;
  };
  // The order of the cases matters: the second leaves the long station on the host, so every later
  // header would be too long as well.
  const Case cases[] = {
      {"settings past 2047 characters",
       [&] {
         // The route alone, at 2100 characters, is past the 2047 limit. It is cleared again after
         // the send so that the next case fails because of its header and nothing else.
         strategy.m_Destination = std::string(2100, 'D');
         strategy.SendSettingsRecord();
         strategy.m_Destination.clear();
       }},
      {"header past 511 characters",
       [&] {
         // The fixture's header is 92 characters with a 4-character station, so 500 characters
         // make it 588, past 511. The header is read from the host at the time of sending, which
         // is why changing the station after Make is enough. All four kinds of record start with
         // it and so all are dropped.
         m_host.station = std::string(500, 'S');
         strategy.SendNewStateRecord(Strategy::kRunning, Strategy::kPausedState, nullptr);
         strategy.SendSummaryRecord();
         strategy.SendSettingsRecord();
         EXPECT_FALSE(strategy.SendStrategyRecord(AdjustRecord(strategy)));
       }},
  };
  for (const Case &c : cases) {
    // Cleared for each case so that a line left by the previous one cannot satisfy the check.
    strategy.m_Commentary.clear();
    c.send();
    EXPECT_TRUE(Queued().empty()) << c.what;
    EXPECT_TRUE(CommentaryHas(strategy, kVwapRecordsDropped)) << c.what;
  }
}

// --- NewState

TEST_F(VwapRecordsTest, NewStateRecords) {
  // The record stamps the New York time, so the clock is set to make Tm predictable.
  SetNewYorkTime(11, 5, 3);
  Strategy_VWAP &strategy = Make({});
  const std::string sendHome = "\t<SendHome Ord=S1Q-BR-1 />";
  // States are given as plain numbers to cover those without a name as well. The rows show the
  // mapping: 0 New, 1 Pend, 2 Run, 3 Paused, 4 Done, 6 Removed, and 5 and 7 with an empty value.
  struct Case {
    int32_t oldState, newState, previousQuantity;
    double previousMoney;
    const std::string *extra;
    std::string record;
  };
  const std::string h = kVwapRecordsHeader;
  // PrevQ is written for a non-zero quantity, and PrevM only beside it: 300 shares with 3000.5
  // give both, 300 with 0 give PrevQ alone, and 75.25 without shares gives neither. The extra
  // element goes on its own line before the closing tag. These records end in a carriage return
  // and line feed, where the other kinds end in a line feed, a blank and an x.
  const Case cases[] = {
      {2, 3, 0, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=Paused STold=Run />\n</Strategy_VWAP>\r\n"},
      {0, 1, 0, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=Pend STold=New />\n</Strategy_VWAP>\r\n"},
      {2, 4, 0, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=Done STold=Run />\n</Strategy_VWAP>\r\n"},
      {3, 6, 0, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=Removed STold=Paused />\n</Strategy_VWAP>\r\n"},
      // Foreign and ERROR have no name on the wire: an empty value.
      {2, 5, 0, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=\"\" STold=Run />\n</Strategy_VWAP>\r\n"},
      {2, 7, 0, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=\"\" STold=Run />\n</Strategy_VWAP>\r\n"},
      {5, 2, 0, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=Run STold=\"\" />\n</Strategy_VWAP>\r\n"},
      {3, 2, 300, 3000.5, nullptr,
       h + "\t<NewState Tm=11:05:03 ST=Run STold=Paused PrevQ=300 PrevM=3000.50 />\n</Strategy_VWAP>\r\n"},
      {3, 2, 300, 0, nullptr, h + "\t<NewState Tm=11:05:03 ST=Run STold=Paused PrevQ=300 />\n</Strategy_VWAP>\r\n"},
      {3, 2, 0, 75.25, nullptr, h + "\t<NewState Tm=11:05:03 ST=Run STold=Paused />\n</Strategy_VWAP>\r\n"},
      {2, 4, 0, 0, &sendHome,
       h + "\t<NewState Tm=11:05:03 ST=Done STold=Run />\n\t<SendHome Ord=S1Q-BR-1 />\n</Strategy_VWAP>\r\n"},
  };
  for (const Case &c : cases) {
    // Each row must leave exactly one record, so the previous row's is sent off first.
    Drain();
    strategy.m_run.m_PreviouslyDoneQuantity = c.previousQuantity;
    strategy.m_run.m_PreviouslyDoneMoney = c.previousMoney;
    strategy.SendNewStateRecord(c.oldState, c.newState, c.extra);
    EXPECT_EQ(Queued(), std::vector<std::string>{c.record}) << c.oldState << " -> " << c.newState;
    // The queue is checked before its last message is read, since back() on an empty container is
    // undefined.
    ASSERT_FALSE(m_manager.GetTypeXQueue().empty());
    EXPECT_EQ(m_manager.GetTypeXQueue().back().name, "MASTER");
  }

  // A reader takes the empty state as empty, and the attribute after it as
  // itself.
  Drain();
  // The table's last rows set the earlier quantity and money; the quantity is put back to zero so
  // that neither is written here.
  strategy.m_run.m_PreviouslyDoneQuantity = 0;
  strategy.SendNewStateRecord(Strategy::kRunning, Strategy::kError, nullptr);
  const std::vector<std::string> records = Queued();
  ASSERT_EQ(records.size(), 1u);
  // Parsing works despite the line ending after the closing tag, so a reader can take the queued
  // text as it stands.
  const auto root = dov::XmlElement::Parse(records[0]);
  ASSERT_NE(root, nullptr);
  const dov::XmlElement *state = root->FindNthChild("NewState", 0);
  ASSERT_NE(state, nullptr);
  // Two separate things are checked: the attribute is present, and its value is empty. A missing
  // ST would be a different message from an empty one.
  ASSERT_NE(state->GetAttribute("ST"), nullptr);
  EXPECT_EQ(*state->GetAttribute("ST"), "");
  ASSERT_NE(state->GetAttribute("STold"), nullptr);
  EXPECT_EQ(*state->GetAttribute("STold"), "Run");
}

TEST_F(VwapRecordsTest, NewStateCarriesItsExtraElementOnlyWhileShorterThan1848) {
  Strategy_VWAP &strategy = Make({});
  // The fixture's clock stands at 10:00:00 unless a test moves it. This front part is 136
  // characters: 92 for the header and 44 for the NewState line.
  const std::string element = std::string(kVwapRecordsHeader) + "\t<NewState Tm=10:00:00 ST=Done STold=Run />\n";
  // The two lengths straddle the limit. With 136 characters in front, an extra of 1711 makes 1847
  // and is kept, while 1712 makes 1848 and is left out. The record itself still goes out in both
  // cases, only without the element.
  for (const size_t length : {1847 - element.size(), 1848 - element.size()}) {
    Drain();
    // The opening "\t<SendHome Note=" is 16 characters and the ending 3, so subtracting 19 gives
    // the element exactly the wanted length.
    const std::string extra = "\t<SendHome Note=" + std::string(length - 19, 'x') + " />";
    ASSERT_EQ(extra.size(), length);
    strategy.SendNewStateRecord(Strategy::kRunning, Strategy::kDoneState, &extra);
    const bool kept = element.size() + length < 1848;
    EXPECT_EQ(Queued().at(0), element + (kept ? extra + "\n" : "") + "</Strategy_VWAP>\r\n") << length;
  }
}

// --- Settings

TEST_F(VwapRecordsTest, SettingsRecords) {
  Strategy_VWAP &strategy = Make({});
  // A row holds only the Settings element. The header, the description and the ending are added in
  // the loop, because they are the same for all rows or depend on the strategy.
  struct Case {
    const char *what;
    std::function<void(Strategy_VWAP &)> set;
    const char *element;
  };
  // The price is chosen in two steps. Mode 0 writes MKT and mode 2 Peg, whatever the reference;
  // modes 1 and 3 go by the reference, where 0 is Bid, 1 Ask and 3 Mid. A reference with no name,
  // such as 7, drops the attribute altogether, leaving a bare Settings element.
  const Case cases[] = {
      {"nothing set", [](Strategy_VWAP &) {}, "\t<Settings Pr=MKT />\n"},
      {"at the bid",
       [](Strategy_VWAP &s) {
         s.m_firstSettings.Price_Mkt_Based_or_Pegged = 1;
         s.m_firstSettings.Price_BidAskLastMid = 0;
       },
       "\t<Settings Pr=Bid />\n"},
      {"pegged", [](Strategy_VWAP &s) { s.m_firstSettings.Price_Mkt_Based_or_Pegged = 2; }, "\t<Settings Pr=Peg />\n"},
      {"mode 3 goes by the reference",
       [](Strategy_VWAP &s) {
         s.m_firstSettings.Price_Mkt_Based_or_Pegged = 3;
         s.m_firstSettings.Price_BidAskLastMid = 3;
       },
       "\t<Settings Pr=Mid />\n"},
      {"an unnamed reference writes no price",
       [](Strategy_VWAP &s) {
         s.m_firstSettings.Price_Mkt_Based_or_Pegged = 1;
         s.m_firstSettings.Price_BidAskLastMid = 7;
       },
       "\t<Settings />\n"},
      {"neither more nor less aggressive",
       [](Strategy_VWAP &s) {
         // With 'N' the cents and percent are held back too, although both are set: AgrC and AgrP
         // mean something only next to an Agr direction.
         s.m_firstSettings.Price_MoreOrLessAgressive = 'N';
         s.m_firstSettings.Price_MoreOrLessAgressive_Cents = 2;
         s.m_firstSettings.Price_MoreOrLessAgressive_Percent = 1;
       },
       "\t<Settings Pr=MKT />\n"},
      {"a benchmark and a route that cannot be written",
       [](Strategy_VWAP &s) {
         // The bracket in the benchmark and the blank in the route rule them out. Each is dropped
         // by itself, so the valid second route list is still written.
         s.m_Benchmark = "a<b";
         s.m_Destination = "AR CA;";
         s.m_secondSettings.Destinations4RemovingLiquidity = "NSDQ;";
       },
       "\t<Settings Pr=MKT RtRL=NSDQ; />\n"},
      {"every attribute, in order",
       [](Strategy_VWAP &s) {
         // Values are picked so that every attribute shows its own number format: Alg has one
         // decimal, AgrC two and AgrP six. The order of the attributes is part of the comparison,
         // so moving one in the writer fails this row.
         s.m_firstSettings.PercentMarketOnOpen = 5;
         s.m_firstSettings.PercentMarketOnClose = 7.5;
         s.m_firstSettings.PercentGoAlong = 12.5;
         s.m_firstSettings.TimeSlice = s.m_firstSettings.TrackLizt = s.m_firstSettings.IgnoreVolumeSpikes = true;
         s.m_firstSettings.DurationMinutes = 90;
         s.m_firstSettings.MinDurationMinutes = 30;
         s.m_firstSettings.PercentMaxShow = 20;
         s.m_firstSettings.SharesMaxShow = 1500;
         s.m_firstSettings.StartTimeMinimum_HHMMSS = 93500;
         s.m_firstSettings.FinishTimeMaximum_HHMMSS = 153000;
         // A negative trigger price is written like any other; only zero counts as unset.
         s.m_secondSettings.TriggerPrice = -1;
         s.m_firstSettings.Price_Mkt_Based_or_Pegged = 1;
         s.m_firstSettings.Price_BidAskLastMid = 1;
         s.m_firstSettings.Price_MoreOrLessAgressive = 'M';
         s.m_firstSettings.Price_MoreOrLessAgressive_Cents = 2;
         s.m_firstSettings.Price_MoreOrLessAgressive_Percent = 0.5;
         s.m_firstSettings.DynamicAggressivenessAdjustment = s.m_firstSettings.RandomizeQuantity = true;
         s.m_firstSettings.QuantityMinimum = 200;
         s.m_firstSettings.QuantityMaximum = 800;
         s.m_firstSettings.RandomizePriceCentsBelow = 3;
         s.m_firstSettings.StayWithinBidAsk = true;
         s.m_firstSettings.ReloadAfterDelay_Low = 5;
         s.m_firstSettings.ReloadAfterDelay_High = 15;
         s.m_firstSettings.Convert2MktOrCxl_MKT = s.m_firstSettings.Convert2MktOrCxl_CXL = true;
         s.m_firstSettings.Convert2MktOrCxl_From = 60;
         s.m_firstSettings.Convert2MktOrCxl_To = 120;
         s.m_firstSettings.Convert2MktOrCxl_TooFarAway_cents = 10;
         s.m_firstSettings.IgnoreQuantityOutsideLimitPrice = s.m_firstSettings.IgnoreDownTickVolumeForShorts = true;
         s.m_firstSettings.IgnoreMyVolumeForPercentGoAlong = true;
         s.m_Benchmark = "VWAP";
         s.m_Destination = "ARCA;NSDQ*;";
         s.m_secondSettings.Destinations4RemovingLiquidity = "BATS;";
         s.m_firstSettings.SuperPeg_Discretion_cents = 4;
         s.m_firstSettings.SuperPeg_MaxShowQty = 300;
         s.m_firstSettings.SuperPeg_IgnoreQty = 100;
         s.m_secondSettings.MaxShowForSlaves = 400;
         s.m_secondSettings.MinQuantityForSlaves = 50;
         s.m_PartialQuantity = 2500;
         s.m_firstSettings.AvoidRemovingLiquidity = true;
         s.m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS = 155500;
         s.m_secondSettings.MaxPercentOfMarketVolume = 25;
         s.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent = 50;
         s.m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent = 1.5;
         s.m_secondSettings.UseOddLotSizes = s.m_LogRequested = true;
         s.m_secondSettings.VolumeIncrementToIgnore = 10000;
       },
       "\t<Settings Opn=5.0 Clo=7.5 Alg=12.5 Ts=Y Tl=Y IVS=Y Du=90.0 MDu=30 Sw=20.0 Ssw=1500 sTm=93500 eTm=153000 "
       "tPr=-1.00 Pr=Ask Agr=M AgrC=2.00 AgrP=0.500000 Dyn=Y RanQ=Y nQ=200 xQ=800 RPr=3 RPrSw=Y ReD1=5 ReD2=15 "
       "ToMKT=Y ToCXL=Y ToM1=60 ToM2=120 Ay=10 IgQ=Y IgD=Y IgMy=Y Bm=VWAP Rt=ARCA;NSDQ*; RtRL=BATS; SPc=4 SPx=300 "
       "SPi=100 SlvMx=400 SlvMQ=50 PartQ=2500 AvLq=Y AvLqUntil=155500 MxPct=25.00 GPrRt=50.00 GPrRng=1.50 OddLt=Y "
       "Log=Y VolIgnSz=10000 />\n"},
  };
  for (const Case &c : cases) {
    Drain();
    // Clearing comes before the row's own changes; the other way round it would wipe them.
    ClearRecordSettings(strategy);
    c.set(strategy);
    strategy.SendSettingsRecord();
    // The expected text is put together after the send, because the description is taken from the
    // strategy's own property and not spelled out in the table.
    std::string expected = std::string(kVwapRecordsHeader) + c.element;
    // The description follows while the settings can be described.
    if (strategy.GetSettingsDescription().size() > 1)
      expected += "\t<Desc>" + strategy.m_Properties.GetProperty("$Description").Value + "</Desc>\n";
    expected += "</Strategy_VWAP>\n x";
    EXPECT_EQ(Queued(), std::vector<std::string>{expected}) << c.what;
  }
}

TEST_F(VwapRecordsTest, SettingsDescriptionFillsTheRoomLeftAndOpensNoTag) {
  Strategy_VWAP &strategy = Make({});
  // The record carries a description only when the strategy can describe its settings, which this
  // confirms before the room for it is measured. Otherwise the cases below would fail for an
  // unrelated reason.
  ASSERT_GT(strategy.GetSettingsDescription().size(), 1u);
  ClearRecordSettings(strategy);
  const std::string front = std::string(kVwapRecordsHeader) + "\t<Settings Pr=MKT />\n";
  struct Case {
    std::string description;
    std::string desc;
  };
  // Angle brackets become square ones so that free text cannot open a tag, while the ampersand
  // stays as it is. For the long text the front is 113 characters: 1988 - 113 - 2 = 1873 for the
  // opening and the text, and less the 7 characters of "\t<Desc>" that leaves 1866 of the 3000.
  const Case cases[] = {
      {"Works <IBM> & more", "\t<Desc>Works [IBM] & more</Desc>\n"},
      // 1988 less the record so far, less 2: the element's opening and text.
      {std::string(3000, 'd'), "\t<Desc>" + std::string(1988 - front.size() - 2 - 7, 'd') + "</Desc>\n"},
  };
  for (const Case &c : cases) {
    Drain();
    // Sending uses the stored property as it finds it, so a text placed here is what goes out.
    strategy.m_Properties.GetProperty("$Description").Value = c.description;
    strategy.SendSettingsRecord();
    EXPECT_EQ(Queued().at(0), front + c.desc + "</Strategy_VWAP>\n x");
  }
  // Fewer than 26 characters left: no description.
  Drain();
  // The 4 is the length of " Bm=". The benchmark becomes 1846 characters and the record so far
  // 1963, which leaves 25 of the 1988, one short of the 26 a description needs. The 3000-character
  // text from the last case is still stored, so only the lack of room keeps it out.
  strategy.m_Benchmark = std::string(1988 - front.size() - 25 - 4, 'B');
  strategy.SendSettingsRecord();
  EXPECT_EQ(Queued().at(0), std::string(kVwapRecordsHeader) + "\t<Settings Pr=MKT Bm=" + strategy.m_Benchmark +
                                " />\n</Strategy_VWAP>\n x");
}

// --- Summary

TEST_F(VwapRecordsTest, SummaryRecordStartsTheStrategyAtAnOlderFirstChild) {
  Strategy_VWAP &strategy = Make({});
  // Run and strategy starts are set half an hour apart, so that STr and STs cannot be mistaken for
  // each other.
  strategy.m_run.m_StartOfThisRun_secondsPastMidnight = 37800;  // 10:30:00
  strategy.m_run.m_StartOfStrategy_secondsPastMidnight = 36000; // 10:00:00
  struct Case {
    int32_t firstChild;
    double goAlong;
    const char *tail;
  };
  // The first child's time replaces the strategy's start only if it is set and more than 60
  // seconds earlier. 36000 - 35940 is 60, so 10:00:00 stands; 35939 is 61 earlier and gives
  // 09:58:59. STr never moves in these rows. TPv appears only with a non-zero percentage.
  const Case cases[] = {
      {0, 0, " STr=10:30:00 STs=10:00:00 />\n"},
      {35100, 0, " STr=10:30:00 STs=09:45:00 />\n"},
      // Not more than a minute older: the recorded start stands.
      {35940, 0, " STr=10:30:00 STs=10:00:00 />\n"},
      {35939, 12.5, " STr=10:30:00 STs=09:58:59 TPv=12.50 />\n"},
  };
  for (const Case &c : cases) {
    Drain();
    strategy.m_run.m_FirstChildOrderTime = c.firstChild;
    strategy.m_firstSettings.PercentGoAlong = c.goAlong;
    strategy.m_run.m_PreviouslyDoneQuantity = 0;
    strategy.SendSummaryRecord();
    EXPECT_EQ(Queued(), std::vector<std::string>{std::string(kVwapRecordsHeader) +
                                                 "\t<Summary OVwp=0.0000 MVwp=0.0000 OVlR=0 MVlR=0 OVlT=0 MVlT=0" +
                                                 c.tail + "</Strategy_VWAP>\n x"})
        << c.firstChild;
  }
}

// --- adjustments

TEST_F(VwapRecordsTest, SettingAdjustmentRecordsOneAttributePerChange) {
  // Every row names the setting as the adjuster does, changes the field, and gives the text
  // expected in two pending strings: short attributes for the record and a readable description.
  // An empty pair means the change adds no text.
  struct Case {
    const char *key;
    std::function<void(Strategy_VWAP &)> set;
    const char *attributes;
    const char *description;
  };
  // Formats are not shared with the Settings record: cents are written here with six decimals, as
  // AgrC=2.500000, but with two there. Both price keys produce the one Pr attribute. A switch
  // turned off is written as N, since the other side has to learn of it, while in Settings an
  // unset switch is simply absent.
  const Case cases[] = {
      {"PercentGoAlong", [](Strategy_VWAP &s) { s.m_firstSettings.PercentGoAlong = 10; }, " Alg=10.0",
       " PercentGoAlong=10.0"},
      {"DurationMinutes", [](Strategy_VWAP &s) { s.m_firstSettings.DurationMinutes = 45.5; }, " Du=45.5",
       " DurationMinutes=45.5"},
      {"TriggerPrice", [](Strategy_VWAP &s) { s.m_secondSettings.TriggerPrice = 9.876; }, " tPr=9.88",
       " TriggerPrice=9.88"},
      {"TimeSlice", [](Strategy_VWAP &s) { s.m_firstSettings.TimeSlice = true; }, " Ts=Y", " TimeSlice=Y"},
      {"IgnoreVolumeSpikes", [](Strategy_VWAP &s) { s.m_firstSettings.IgnoreVolumeSpikes = false; }, " IVS=N",
       " IgnoreVolumeSpikes=N"},
      {"QuantityMinimumPerOrder", [](Strategy_VWAP &s) { s.m_firstSettings.QuantityMinimum = 300; }, " nQ=300",
       " QuantityMinimumPerOrder=300"},
      {"Price_MoreOrLessAgressive", [](Strategy_VWAP &s) { s.m_firstSettings.Price_MoreOrLessAgressive = 'L'; },
       " Agr=L", " Price_MoreOrLessAgressive=L"},
      {"Price_MoreOrLessAgressive", [](Strategy_VWAP &s) { s.m_firstSettings.Price_MoreOrLessAgressive = 0; }, "", ""},
      {"Price_MoreOrLessAgressive_Cents",
       [](Strategy_VWAP &s) { s.m_firstSettings.Price_MoreOrLessAgressive_Cents = 2.5; }, " AgrC=2.500000",
       " Price_MoreOrLessAgressive_Cents=2.500000"},
      {"Price_BidAskLastMid",
       [](Strategy_VWAP &s) {
         s.m_firstSettings.Price_Mkt_Based_or_Pegged = 1;
         s.m_firstSettings.Price_BidAskLastMid = 3;
       },
       " Pr=Mid", " Price=Mid"},
      {"Price_Mkt_Based_or_Pegged", [](Strategy_VWAP &s) { s.m_firstSettings.Price_Mkt_Based_or_Pegged = 0; },
       " Pr=MKT", " Price=MKT"},
      {"Price_BidAskLastMid",
       [](Strategy_VWAP &s) {
         s.m_firstSettings.Price_Mkt_Based_or_Pegged = 1;
         s.m_firstSettings.Price_BidAskLastMid = 9;
       },
       " Pr=\"\"", " Price="},
      {"Price_Mkt_Based_or_Pegged", [](Strategy_VWAP &s) { s.m_firstSettings.Price_Mkt_Based_or_Pegged = 3; }, "", ""},
      {"RandomizePrice_CentsBelow", [](Strategy_VWAP &s) { s.m_firstSettings.RandomizePriceCentsBelow = 4; }, " RPr=4",
       " RandomizePrice_CentsBelow=4"},
      {"PartialQuantityForMaster", [](Strategy_VWAP &s) { s.m_PartialQuantity = 1200; }, " PartQ=1200",
       " PartialQuantityForMaster=1200"},
      {"Destination", [](Strategy_VWAP &s) { s.m_Destination = "ARCA;NSDQ*;"; }, " Rt=ARCA;NSDQ*;",
       " Destination=ARCA;NSDQ*;"},
      // An emptied route still reaches the other stations.
      {"Destination", [](Strategy_VWAP &s) { s.m_Destination.clear(); }, " Rt=\"\"", " Destination="},
      {"Destination", [](Strategy_VWAP &s) { s.m_Destination = "AR CA;"; }, "", ""},
      {"Destinations4RemovingLiquidity",
       [](Strategy_VWAP &s) { s.m_secondSettings.Destinations4RemovingLiquidity = "BATS>;"; }, "", ""},
      {"MarketOnCloseQuantity", [](Strategy_VWAP &s) { s.m_run.m_MyVolumeOnClose = 700; }, " MocQ=700",
       " MarketOnCloseQuantity=700"},
      {"IgnoreManualSlaveQuantity", [](Strategy_VWAP &s) { s.m_secondSettings.m_ManualSlave_IgnoreQuantity = 0; }, "",
       ""},
      {"IgnoreManualSlaveQuantity",
       [](Strategy_VWAP &s) {
         // The description compares the previous quantity with the new one: 100 and 250 read
         // "changed from 100 to 250", while equal values read "is 250". The attribute itself is
         // the new quantity either way.
         s.m_secondSettings.m_ManualSlave_IgnoreQuantity_Previous = 100;
         s.m_secondSettings.m_ManualSlave_IgnoreQuantity = 250;
       },
       " IgManSlvQty=250", " Ignore Manual Slave Quantity changed from 100 to 250"},
      {"IgnoreManualSlaveQuantity",
       [](Strategy_VWAP &s) {
         s.m_secondSettings.m_ManualSlave_IgnoreQuantity_Previous = 250;
         s.m_secondSettings.m_ManualSlave_IgnoreQuantity = 250;
       },
       " IgManSlvQty=250", " Ignore Manual Slave Quantity is 250"},
      {"UseOddLotSizes", [](Strategy_VWAP &s) { s.m_secondSettings.UseOddLotSizes = true; }, " OddLt=Y",
       " UseOddLotSizes=Y"},
      {"VolumeIncrementToIgnore", [](Strategy_VWAP &s) { s.m_secondSettings.VolumeIncrementToIgnore = 5000; },
       " VolIgnSz=5000", " VolumeIncrementToIgnore=5000"},
      {"Benchmark", [](Strategy_VWAP &s) { s.m_Benchmark = "Ideal"; }, "", ""},
      {"HiddenOrder", [](Strategy_VWAP &) {}, "", ""},
      {"percentgoalong", [](Strategy_VWAP &) {}, "", ""},
  };
  for (const Case &c : cases) {
    // A new strategy for each row, because pending text accumulates from call to call.
    Strategy_VWAP &strategy = Make({});
    c.set(strategy);
    // Keys are matched by exact case: "percentgoalong" is treated like an unknown name and adds no
    // text.
    strategy.SettingAdjustment(c.key);
    EXPECT_EQ(strategy.m_secondSettings.m_PendingAdjustmentAttributes, c.attributes) << c.key << c.attributes;
    EXPECT_EQ(strategy.m_secondSettings.m_PendingAdjustmentDescription, c.description) << c.key << c.attributes;
    // Known or not, the change is sent at the next pass.
    EXPECT_TRUE(strategy.m_run.m_AdjustmentPending) << c.key;
  }

  // Without a parent there is nobody to tell yet.
  Strategy_VWAP &loose = Make({}, nullptr);
  loose.SettingAdjustment("PercentGoAlong");
  EXPECT_FALSE(loose.m_run.m_AdjustmentPending);
}

TEST_F(VwapRecordsTest, SettingAdjustmentSideEffects) {
  // Marks which follow-up work a key triggers: working out the run again, counting market volume
  // again, or dropping the shown size. In these rows a key triggers at most one of them.
  struct Case {
    const char *key;
    bool resync, volume, maxShowCleared;
  };
  const Case cases[] = {
      {"PercentGoAlong", true, false, false},
      {"DurationMinutes", true, false, false},
      {"StartTimeMinimum_HHMMSS", true, false, false},
      {"FinishTimeMaximum_HHMMSS", true, false, false},
      {"MarketOnCloseQuantity", true, false, false},
      {"IgnoreManualSlaves", true, false, false},
      {"UseOddLotSizes", true, false, false},
      {"TimeSlice", false, true, false},
      {"IgnoreQuantityOutsideLimitPrice", false, true, false},
      {"IgnoreDownTickVolumeForShorts", false, true, false},
      {"IgnoreVolumeSpikes", false, true, false},
      {"PercentMaxShow", false, false, true},
      {"SharesMaxShow", false, false, true},
      {"QuantityMaximumPerOrder", false, false, true},
      {"MinDurationMinutes", false, false, false},
      {"TriggerPrice", false, false, false},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = Make({});
    // Starts at a non-zero value so that a reset to zero can be told from a field that was never
    // touched.
    strategy.m_run.m_MaxShowQuantity = 900;
    strategy.SettingAdjustment(c.key);
    EXPECT_EQ(strategy.m_run.m_ResyncPending, c.resync) << c.key;
    EXPECT_EQ(strategy.m_run.m_VolumeSettingChanged, c.volume) << c.key;
    EXPECT_EQ(strategy.m_run.m_MaxShowQuantity == 0, c.maxShowCleared) << c.key;
  }

  // A changed route list is parsed again before the next child.
  Strategy_VWAP &strategy = Make({});
  // Both lists are filled, with the cursor off the start, to show that each key resets only its
  // own list: changing the main route puts its cursor back to 0 and leaves the other list alone
  // until its own key arrives.
  strategy.m_secondSettings.m_DestinationRotation = {"ARCA", "NSDQ"};
  strategy.m_secondSettings.m_DestinationRotationIndex = 1;
  strategy.m_secondSettings.m_RemovingLiquidityRotation = {"BATS"};
  strategy.SettingAdjustment("Destination");
  EXPECT_TRUE(strategy.m_secondSettings.m_DestinationRotation.empty());
  EXPECT_EQ(strategy.m_secondSettings.m_DestinationRotationIndex, 0);
  EXPECT_FALSE(strategy.m_secondSettings.m_RemovingLiquidityRotation.empty());
  strategy.SettingAdjustment("Destinations4RemovingLiquidity");
  EXPECT_TRUE(strategy.m_secondSettings.m_RemovingLiquidityRotation.empty());
}

TEST_F(VwapRecordsTest, AdjustedTimesMoveTheRunsDuration) {
  struct Case {
    const char *what;
    int32_t runStart;
    std::function<void(Strategy_VWAP &)> set;
    const char *key;
    int32_t duration;
  };
  // Durations are in seconds from the start of the run. 36000 is 10:00 and the close is 57600, so
  // 600 minutes are cut to 21600. A finish of 15:30 gives 55800 - 36000 = 19800, and one only 5
  // seconds away is raised to 61. A minimum of 45 or 60 minutes lifts a shorter run to 2700 or
  // 3600. A start after the close gives 0, not a negative number.
  const Case cases[] = {
      {"duration", 36000, [](Strategy_VWAP &s) { s.m_firstSettings.DurationMinutes = 30; }, "DurationMinutes", 1800},
      {"duration below the minimum", 36000,
       [](Strategy_VWAP &s) {
         s.m_firstSettings.DurationMinutes = 30;
         s.m_firstSettings.MinDurationMinutes = 45;
       },
       "DurationMinutes", 2700},
      {"duration past the close", 36000, [](Strategy_VWAP &s) { s.m_firstSettings.DurationMinutes = 600; },
       "DurationMinutes", 21600},
      {"finish", 36000, [](Strategy_VWAP &s) { s.m_firstSettings.FinishTimeMaximum_HHMMSS = 153000; },
       "FinishTimeMaximum_HHMMSS", 19800},
      {"finish within a minute", 36000, [](Strategy_VWAP &s) { s.m_firstSettings.FinishTimeMaximum_HHMMSS = 100005; },
       "FinishTimeMaximum_HHMMSS", 61},
      {"finish below the minimum", 36000,
       [](Strategy_VWAP &s) {
         s.m_firstSettings.FinishTimeMaximum_HHMMSS = 103000;
         s.m_firstSettings.MinDurationMinutes = 60;
       },
       "FinishTimeMaximum_HHMMSS", 3600},
      // No finish is the close; the close holds over the shortest run.
      {"no finish near the close", 57570, [](Strategy_VWAP &s) { s.m_firstSettings.FinishTimeMaximum_HHMMSS = 0; },
       "FinishTimeMaximum_HHMMSS", 30},
      {"run started after the close", 57700, [](Strategy_VWAP &s) { s.m_firstSettings.DurationMinutes = 10; },
       "DurationMinutes", 0},
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = Make({});
    // Without an offset the finish times in the table are New York times already, which keeps the
    // arithmetic to plain differences.
    strategy.m_firstSettings.m_LocalToNewYorkOffset_seconds = 0;
    strategy.m_run.m_StartOfThisRun_secondsPastMidnight = c.runStart;
    c.set(strategy);
    strategy.SettingAdjustment(c.key);
    EXPECT_EQ(strategy.m_run.m_Duration_Seconds, c.duration) << c.what;
  }

  // Start and finish are times on this computer's clock.
  Strategy_VWAP &strategy = Make({});
  // An hour is added to reach New York time: 10:00 becomes 36000 + 3600 = 39600, and 14:30 becomes
  // 52200 + 3600 = 55800. Zero means no time was given and is not shifted: the start stays 0 and
  // the finish becomes the close, 57600.
  strategy.m_firstSettings.m_LocalToNewYorkOffset_seconds = 3600;
  strategy.m_firstSettings.StartTimeMinimum_HHMMSS = 100000;
  strategy.SettingAdjustment("StartTimeMinimum_HHMMSS");
  EXPECT_EQ(strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight, 39600);
  strategy.m_firstSettings.StartTimeMinimum_HHMMSS = 0;
  strategy.SettingAdjustment("StartTimeMinimum_HHMMSS");
  EXPECT_EQ(strategy.m_firstSettings.m_StartTimeMinimum_secondsPastMidnight, 0);
  strategy.m_firstSettings.FinishTimeMaximum_HHMMSS = 143000;
  strategy.SettingAdjustment("FinishTimeMaximum_HHMMSS");
  EXPECT_EQ(strategy.m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight, 55800);
  strategy.m_firstSettings.FinishTimeMaximum_HHMMSS = 0;
  strategy.SettingAdjustment("FinishTimeMaximum_HHMMSS");
  EXPECT_EQ(strategy.m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight, 57600);
}

TEST_F(VwapRecordsTest, AdjustRecordKeepsEveryChangeInOrderAndOnePrice) {
  Strategy_VWAP &strategy = Make({});
  Drain();
  // Four changes are made before anything is sent, as they would pile up between two timer passes.
  strategy.m_firstSettings.PercentGoAlong = 10;
  strategy.SettingAdjustment("PercentGoAlong");
  strategy.m_firstSettings.Price_Mkt_Based_or_Pegged = 1;
  strategy.m_firstSettings.Price_BidAskLastMid = 0;
  strategy.SettingAdjustment("Price_BidAskLastMid");
  strategy.m_firstSettings.Price_Mkt_Based_or_Pegged = 2;
  strategy.SettingAdjustment("Price_Mkt_Based_or_Pegged");
  // A second change to the same setting is appended, not merged. The record therefore holds Alg
  // twice, 10.0 and then 12.0, and a reader applying them in order ends at 12. The price appears
  // only once, as Pr=Bid.
  strategy.m_firstSettings.PercentGoAlong = 12;
  strategy.SettingAdjustment("PercentGoAlong");
  EXPECT_TRUE(strategy.SendStrategyRecord(AdjustRecord(strategy)));
  EXPECT_EQ(Queued(), std::vector<std::string>{std::string(kVwapRecordsHeader) +
                                               "\t<Adjust Alg=10.0 Pr=Bid Alg=12.0 />\n</Strategy_VWAP>\n x"});
  // Sending leaves the description in place, with the same changes in the same order as the
  // record.
  EXPECT_EQ(strategy.m_secondSettings.m_PendingAdjustmentDescription,
            " PercentGoAlong=10.0 Price=Bid PercentGoAlong=12.0");

  // The manager's destination when it names one.
  m_host.destinations["MASTER"] = "NYC-MASTER";
  Drain();
  EXPECT_TRUE(strategy.SendStrategyRecord(AdjustRecord(strategy)));
  ASSERT_FALSE(m_manager.GetTypeXQueue().empty());
  EXPECT_EQ(m_manager.GetTypeXQueue().back().name, "NYC-MASTER");
}

TEST_F(VwapRecordsTest, LongAdjustRecordIsSplitAtWholeAttributes) {
  Strategy_VWAP &strategy = Make({});
  // The opening is 100 characters and the closing 23, so 123 of each piece's 1023 are taken up and
  // 900 are left for attributes.
  const std::string open = std::string(kVwapRecordsHeader) + "\t<Adjust";
  const std::string close = " />\n</Strategy_VWAP>\n x";
  // Each route attribute is 29 characters, so 40 of them make 1160. The running number makes every
  // one different, which would expose a lost, repeated or reordered attribute once the pieces are
  // joined.
  for (int i = 0; i < 40; ++i) {
    strategy.m_Destination = "ARCA;NSDQ;BATS;EDGX;" + std::to_string(1000 + i) + ";";
    strategy.SettingAdjustment("Destination");
  }
  // One too long for any record is left out, with a word to the trader.
  strategy.m_Destination = std::string(1000, 'R');
  strategy.SettingAdjustment("Destination");
  strategy.m_firstSettings.PercentGoAlong = 7;
  strategy.SettingAdjustment("PercentGoAlong");
  const std::string all = strategy.m_secondSettings.m_PendingAdjustmentAttributes;
  // Makes sure the unsplit record is long enough to force a split: 100 + 1160 + 1004 + 8 + 23 is
  // 2295.
  ASSERT_GT(open.size() + all.size() + close.size(), 2047u);

  Drain();
  strategy.m_Commentary.clear();
  strategy.SendStrategyRecord(AdjustRecord(strategy));
  const std::vector<std::string> records = Queued();
  // The first piece takes 31 attributes of 29 characters, 899 in all, for a length of 1022. The
  // other 9 and the last change fill the second with 269.
  ASSERT_EQ(records.size(), 2u);
  std::string joined;
  // Every piece must be a complete record by itself, with the same header and ending, because a
  // reader gets them as separate messages.
  for (const std::string &record : records) {
    EXPECT_LE(record.size(), 1023u);
    ASSERT_EQ(record.compare(0, open.size(), open), 0);
    ASSERT_EQ(record.compare(record.size() - close.size(), close.size(), close), 0);
    joined += record.substr(open.size(), record.size() - open.size() - close.size());
    const auto root = dov::XmlElement::Parse(record);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->HasChild("Adjust"));
  }
  // The first is as full as whole attributes make it.
  const size_t firstLength = records[0].size() - open.size() - close.size();
  // The search begins one past the blank that opens the first attribute left over, and so finds
  // the end of that attribute. Adding its 29 characters would make 1051, past 1023, so it could
  // not have fitted.
  EXPECT_GT(records[0].size() + all.find(' ', firstLength + 1) - firstLength, 1023u);
  // Joined together, the pieces give back everything except the oversized route: the text up to
  // it, followed by the change that came after it.
  EXPECT_EQ(joined, all.substr(0, all.find(" Rt=RRR")) + " Alg=7.0");
  EXPECT_TRUE(CommentaryHas(strategy, kVwapRecordsDropped));
}

TEST_F(VwapRecordsTest, OrderSizeLimitsHoldTheNextChildSize) {
  struct Case {
    int32_t size, minimum, maximum, expected;
  };
  // Zero in either limit means no limit. 500 with a maximum of 300 becomes 300, and 100 with a
  // minimum of 200 becomes 200. When both apply and contradict each other, as with 50 between 200
  // and 100, the result is 200.
  const Case cases[] = {
      {500, 0, 300, 300},   {100, 200, 0, 200}, {500, 200, 300, 300},
      {250, 200, 300, 250}, {500, 0, 0, 500},   {50, 200, 100, 200}, // a minimum over the maximum wins
  };
  for (const Case &c : cases) {
    Strategy_VWAP &strategy = Make({});
    strategy.m_run.m_MyOrderSize = c.size;
    strategy.m_firstSettings.QuantityMinimum = c.minimum;
    strategy.m_firstSettings.QuantityMaximum = c.maximum;
    strategy.m_run.m_MaxShowQuantity = 900;
    // The drawn sizes are filled with a value so that clearing one shows, and the cursor is placed
    // inside the array, where the entry it points to can be checked.
    strategy.m_run.m_RandomOrderSizes.fill(400);
    strategy.m_run.m_RandomOrderSizeIndex = 3;
    strategy.ApplyOrderSizeLimits();
    EXPECT_EQ(strategy.m_run.m_MyOrderSize, c.expected) << c.size << " " << c.minimum << " " << c.maximum;
    EXPECT_EQ(strategy.m_run.m_MaxShowQuantity, 0);
    // The sizes drawn under the old limits are drawn again.
    EXPECT_EQ(strategy.m_run.m_RandomOrderSizes[3], 0);
  }
  // A cursor past the end touches nothing.
  Strategy_VWAP &strategy = Make({});
  strategy.m_run.m_RandomOrderSizes.fill(400);
  // Equal to the array's size, so it is one past the last valid index. The limits must test the
  // cursor before clearing an entry, or they would write outside the array.
  strategy.m_run.m_RandomOrderSizeIndex = kVwapRandomOrderSizes;
  strategy.ApplyOrderSizeLimits();
  EXPECT_EQ(strategy.m_run.m_RandomOrderSizes.back(), 400);
}

// --- several strategies at once

TEST_F(VwapRecordsTest, AdjustingSeveralOpensOneWindowAndAFailureHaltsThemAll) {
  // One strategy has a parent and the other has none, to show that the group call treats them
  // alike.
  Strategy_VWAP &first = Make({});
  Strategy_VWAP &second = Make({}, nullptr);
  Strategy_VWAP::OnAdjustStrategyMultiple({&first, &second});
  ASSERT_EQ(m_host.windows.adjustWindows.size(), 1u);
  // One window gets all the keys, in the order the strategies were passed.
  EXPECT_EQ(m_host.windows.adjustWindows[0], (std::vector<int32_t>{first.GetKey(), second.GetKey()}));
  // Opening the window is not an adjustment yet, so the state stays as it was.
  EXPECT_EQ(first.GetState(), Strategy::kNeverStarted);

  // From here the host makes opening the window fail. The failure belongs to the whole group, so
  // both strategies must stop, and each has to tell its own trader why in its commentary.
  m_host.windows.adjustWindowFailure = "window failed";
  Strategy_VWAP::OnAdjustStrategyMultiple({&first, &second});
  for (const Strategy_VWAP *strategy : {&first, &second}) {
    EXPECT_EQ(strategy->GetState(), Strategy::kError);
    EXPECT_TRUE(CommentaryHas(*strategy, "------ an unexpected condition has forced this strategy to HALT -------"));
    EXPECT_TRUE(CommentaryHas(*strategy, "the Exception description is: window failed"));
  }
  // The failure is also traced under the name of the group call, along with the description of the
  // exception.
  EXPECT_TRUE(m_trace.Has("Strategy_VWAP::OnAdjustStrategyMultiple() failed: window failed"));
}

} // namespace
} // namespace qel
