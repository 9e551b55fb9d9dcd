/*
 * Holds the index tables and answers two questions about a symbol: which tables list it, and what
 * its description is. Membership in the three filled tables goes through one sorted array of
 * packed symbols, built at compile time, where each key carries a bit for every table that lists
 * it. Descriptions, and membership in any other span, are found by binary search over the rows
 * themselves. Both ways depend on the rows being sorted or packable, which static assertions check
 * when the file is built, so a new row needs only its right place and a right array size.
 */
#include "app/foundation/IndexNames.h"

#include <algorithm>
#include <compare>
#include <cstdint>

namespace qel {

namespace {

// A new row goes in at its byte-sorted place, and the array size here, in the header and in the
// exported copy below must grow with it. A size larger than the rows leaves empty symbols at the
// end, which the assertions below refuse.
constexpr std::array<IndexName, 14> kNasdaq = {{
    {"BANK", "NASDAQ Bank Index (BANK)"},
    {"COMP", "NASDAQ Composite Index (COMP)"},
    {"INDS", "NASDAQ Industrial Index (INDS)"},
    {"INSR", "NASDAQ Insurance Index (INSR)"},
    {"IXCO", "NASDAQ Computer Index (IXCO)"},
    {"IXF", "NASDAQ Financial 100 Index (IXF)"},
    {"IXTC", "NASDAQ Telecommunication Index (IXTC)"},
    {"NBI", "NASDAQ Biotechnology Index (NBI)"},
    {"NDX", "NASDAQ-100 Index (NDX)"},
    {"OFIN", "NASDAQ Other Finance Index (OFIN)"},
    {"QIV", "NASDAQ-100 After Hours Indicator (QIV)"},
    {"QMI", "NASDAQ-100 Pre-Market Indicator (QMI)"},
    {"TRAN", "NASDAQ Transportation Index (TRAN)"},
    {"W5000", "Wilshire 5000 Total Market Index (W5000)"},
}};

// The description is shown text and is never used for searching, so only the symbol decides a
// row's place.
constexpr std::array<IndexName, 25> kIse = {{
    {"BGD", "ISE Big Data Index (BGD)"},
    {"BGTH", "TASE-Bluestart Israel Global Technology Index (BGTH)"},
    {"BIQ", "ISE BICK (BIQ)"},
    {"BKX", "KBW Bank Index (BKX)"},
    {"BLS", "Bluestar Israel Global Index (BLS)"},
    {"CPQ", "ISE Cloud Computing (CPQ)"},
    {"CVL", "ISE Global Engineering Construction (CVL)"},
    {"FUM", "ISE-Revere Natural Gas (FUM)"},
    {"GWE", "ISE Global Wind Energy (GWE)"},
    {"HHO", "ISE Water (HHO)"},
    {"HXR", "ISE Cyber Security Index (HXR)"},
    {"ICK", "ISE CHIndia (ICK)"},
    {"INW", "Horizon Kinetics ISE International Wealth Index (INW)"},
    {"IPY", "ISE Mobile Payments Index (IPY)"},
    {"ISC", "ISE Global Copper (ISC)"},
    {"ORE", "ISE Global Platinum (ORE)"},
    {"RCH", "Horizon Kinetics ISE Wealth (RCH)"},
    {"RUF", "ISE Exclusively Homebuilders (RUF)"},
    {"SIN", "ISE SINdex (SIN)"},
    {"VCS", "ISE SPY Bear Options Overlay (VCS)"},
    {"VOLI", "VolDex (VOLI)"},
    {"VPS", "ISE SPY Bull Options Overlay (VPS)"},
    {"WMX", "ISE Revere Wal-Mart Supplier (WMX)"},
    {"YLDA", "ISE High Income Index (YLDA)"},
    {"ZIR", "ISE Junior Silver (Small Cap Miners/Explorers (ZIR)"},
}};

// Symbols sort as bytes, so a prefix comes before its longer forms (VIX, then VIXAPR) and digits
// come before letters. A few descriptions end with a symbol other than the row's own, such as
// DOWJONES with (DJS), so a symbol can't be read back out of its description.
constexpr std::array<IndexName, 195> kCboe = {{
    {"ARMOR", "CBOE S&P 500 Armor Index (ARMOR)"},
    {"BFLY", "CBOE S&P 500 Iron Butterfly Index (BFLY)"},
    {"BPVIX", "CBOE/CME FX British Pound Volatility Index (BPVIX)"},
    {"BXD", "CBOE DJIA BuyWrite Index (BXD)"},
    {"BXM", "CBOE S&P 500 BuyWrite Index (BXM)"},
    {"BXMC", "CBOE S&P 500 Conditional BuyWrite Index (BXMC)"},
    {"BXMD", "CBOE S&P 500 30-Delta BuyWrite Index (BXMD)"},
    {"BXMW", "CBOE S&P 500 Multi-Week BuyWrite Index (BXMW)"},
    {"BXN", "CBOE NASDAQ-100 BuyWrite Index (BXN)"},
    {"BXNT", "CBOE NASDAQ-100 BuyWrite V2 Index (BXNT)"},
    {"BXR", "CBOE Russell 2000 BuyWrite Index (BXR)"},
    {"BXY", "CBOE S&P 500 2% OTM BuyWrite Index (BXY)"},
    {"CEX", "CBOE Exchange Traded Funds Index (CEX)"},
    {"CIV", "CBOE Implied Volatility Index (CIV)"},
    {"CLLZ", "CBOE S&P 500 Zero-Cost Put Spread Collar Index (CLLZ)"},
    {"CMBO", "CBOE S&P 500 Covered Combo Index (CMBO)"},
    {"CNDR", "CBOE S&P 500 Iron Condor Index (CNDR)"},
    {"CORRI", "CBOE S&P 500 Implied Correlation Index - First Expiration (CORRI)"},
    {"CORRJ", "CBOE S&P 500 Implied Correlation Index - Second Expiration (CORRJ)"},
    {"CORRK", "CBOE S&P 500 Implied Correlation Index - Third Expiration (CORRK)"},
    {"CVOLE", "Citi Volatility Index Euro Intraday Indicative Value (CVOLE)"},
    {"CVOLN", "Citi Volatility Index Intraday Indicative Value (COVLN)"},
    {"CVOLT", "Citi Volatility Index Total Return (CVOLT)"},
    {"DDA", "CBOE Dividend Index - Annual (DDA)"},
    {"DDB", "CBOE Dividend Index - Biannual (DDB)"},
    {"DDLEV", "Dow Jones Dividend Leveraged Index (DDLEV)"},
    {"DDSEV", "Dow Jones Dividend Select Volatility Index (DDSEV)"},
    {"DIVCN", "CBOE Dividend Index - Canada (DIVCN)"},
    {"DIVD", "CBOE Dividend Index (DIVD)"},
    {"DJR", "Dow Jones U.S. Select REIT Index (DJR)"},
    {"DJX", "Dow Jones Industrial Average Index - 1/100th of current value (DJX)"},
    {"DLVIX", "CBOE DJIA Long Volatility Index (DLVIX)"},
    {"DOWDTX", "Dow Jones Transportation Index (DJT)"},
    {"DOWJONES", "Dow Jones Industrial Average Index (DJS)"},
    {"DSVIER", "CBOE DJIA Short Volatility Excess Return Index (DSVIER)"},
    {"DSVIX", "CBOE DJIA Short Volatility Index (DSVIX)"},
    {"DTX", "Dow Jones Transportation Index (DTX)"},
    {"DUX", "Dow Jones Utility Average - 1/100th of current value (DUX)"},
    {"DVANA", "CBOE Dividend Variance Index A (DVANA)"},
    {"DVANB", "CBOE Dividend Variance Index B (DVANB)"},
    {"DVDE", "CBOE Euro Dividend Index (DVDE)"},
    {"DVJN", "CBOE Japan Dividend Index (DVJN)"},
    {"DVMR", "CBOE Dividend Market Return Index (DVMR)"},
    {"DVS", "CBOE Dividend Spread Index (DVS)"},
    {"DVST", "CBOE Dividend Strategy Index (DVST)"},
    {"ECM", "CBOE Emerging Markets Index (ECM)"},
    {"EOR", "CBOE Europe Index (EOR)"},
    {"EUVIX", "CBOE/CME FX Euro Volatility Index (EUVIX)"},
    {"EVZ", "CBOE EuroCurrency ETF Volatility Index (EVZ)"},
    {"EXQ", "CBOE Mexico Index (EXQ)"},
    {"FVX", "CBOE 5-Year Treasury Note Yield Index (FVX)"},
    {"GVX", "CBOE Gold Index (GVX)"},
    {"GVZ", "CBOE Gold ETF Volatility Index (GVZ)"},
    {"HSPXIV", "CBOE S&P 500 Half-Hour Implied Volatility Index (HSPXIV)"},
    {"ICJ", "CBOE S&P 500 Implied Correlation Index - January (ICJ)"},
    {"ICORI", "CBOE S&P 500 Implied Correlation Index - Series I (ICORI)"},
    {"ICORJ", "CBOE S&P 500 Implied Correlation Index - Series J (ICORJ)"},
    {"ICORK", "CBOE S&P 500 Implied Correlation Index - Series K (ICORK)"},
    {"IRX", "CBOE 13-Week Treasury Bill Yield Index (IRX)"},
    {"IXECC", "CBOE Energy Commodity Index (IXECC)"},
    {"IXMCC", "CBOE Metals Commodity Index (IXMCC)"},
    {"JCJ", "CBOE S&P 500 Implied Correlation Index - Second January (JCJ)"},
    {"JYVIX", "CBOE/CME FX Yen Volatility Index (JYVIX)"},
    {"KCJ", "CBOE S&P 500 Implied Correlation Index - Third January (KCJ)"},
    {"LOVOL", "CBOE Low Volatility Index (LOVOL)"},
    {"MHDP", "CBOE Monthly High Dividend Put Index (MHDP)"},
    {"MHDT", "CBOE Monthly High Dividend Total Return Index (MHDT)"},
    {"MLPCN", "CBOE MLP Covered Call Index (MLPCN)"},
    {"MLPMH", "CBOE MLP Monthly Hedged Index (MLPMH)"},
    {"MLPMP", "CBOE MLP Monthly Price Index (MLPMP)"},
    {"MNX", "CBOE Mini-NDX Index (MNX)"},
    {"OEX", "S&P 100 Index - American (OEX)"},
    {"OIV", "CBOE OEX Implied Volatility Index (OIV)"},
    {"OVX", "CBOE Crude Oil ETF Volatility Index (OVX)"},
    {"OVXST", "CBOE Crude Oil ETF Short-Term Volatility Index (OVXST)"},
    {"PPUT", "CBOE S&P 500 5% Put Protection Index (PPUT)"},
    {"PWT", "CBOE S&P 500 PutWrite Index (PWT)"},
    {"RCORI", "CBOE Russell 1000 Implied Correlation Index - Series I (RCORI)"},
    {"RCORJ", "CBOE Russell 1000 Implied Correlation Index - Series J (RCORJ)"},
    {"RCORK", "SPX Realized CORRJ (RCORK)"},
    {"RUI", "Russell 1000 Index (RUI)"},
    {"RUT", "Russell 2000 Index (RUT)"},
    {"RVX", "CBOE Russell 2000 Volatility Index (RVX)"},
    {"SET", "S&P 500 Settlement Index (SET)"},
    {"SIV", "CBOE S&P 500 Implied Volatility Index (SIV)"},
    {"SKEW", "CBOE SKEW Index (SKEW)"},
    {"SPDVXE", "S&P 500 Dynamic VIX Futures Excess Return Index (SPDVXE)"},
    {"SPDVXT", "S&P 500 Dynamic VIX Futures Total Return Index (SPDVXT)"},
    {"SPVXEP", "S&P 500 VIX Short-Term Futures Excess Return Index (SPVXEP)"},
    {"SPVXET", "S&P 500 VIX Short-Term Futures Total Return Index (SPVXET)"},
    {"SPX", "S&P 500 Index (SPX)"},
    {"SPXCC", "CBOE S&P 500 Covered Call Index (SPXCC)"},
    {"SPXPM", "S&P 500 Index - PM Settled (SPXPM)"},
    {"SRO", "S&P 500 Open Settlement Index (SRO)"},
    {"SRVIX", "CBOE Interest Rate Swap Volatility Index (SRVIX)"},
    {"SVRO", "CBOE S&P 500 Variance Open Index (SVRO)"},
    {"TNX", "CBOE 10-Year Treasury Note Yield Index (TNX)"},
    {"TWLV1", "CBOE Twelve-Month Volatility Index - Series 1 (TWLV1)"},
    {"TWLV2", "CBOE Twelve-Month Volatility Index - Series 2 (TWLV2)"},
    {"TWLV3", "CBOE Twelve-Month Volatility Index - Series 3 (TWLV3)"},
    {"TWLV4", "CBOE Twelve-Month Volatility Index - Series 4 (TWLV4)"},
    {"TWLV5", "CBOE Twelve-Month Volatility Index - Series 5 (TWLV5)"},
    {"TWLV6", "CBOE Twelve-Month Volatility Index - Series 6 (TWLV6)"},
    {"TWLV7", "CBOE Twelve-Month Volatility Index - Series 7 (TWLV7)"},
    {"TWLV8", "CBOE Twelve-Month Volatility Index - Series 8 (TWLV8)"},
    {"TWLV9", "CBOE Twelve-Month Volatility Index - Series 9 (TWLV9)"},
    {"TYVIX", "CBOE/CBOT 10-Year U.S. Treasury Note Volatility Index (TYVIX)"},
    {"TYVIX1", "CBOE/CBOT 10-Year U.S. Treasury Note Volatility Index - 1 Month (TYVIX1)"},
    {"TYVIX2", "CBOE/CBOT 10-Year U.S. Treasury Note Volatility Index - 2 Month (TYVIX2)"},
    {"TYVIX3", "CBOE/CBOT 10-Year U.S. Treasury Note Volatility Index - 3 Month (TYVIX3)"},
    {"TYX", "30-Year Treasury Note Index (TYX)"},
    {"USARM", "CBOE U.S. Armor Index (USARM)"},
    {"VAEEM", "CBOE VXEEM Bid (VAEEM)"},
    {"VAF", "CBOE VIX Futures Index (VAF)"},
    {"VAFHC", "CBOE VIX Futures Index - Health Care (VAFHC)"},
    {"VAFMB", "CBOE VIX Futures Index - Series MB (VAFMB)"},
    {"VAFMC", "CBOE VIX Futures Index - Series MC (VAFMC)"},
    {"VAFNB", "CBOE VIX Futures Index - Series NB (VAFNB)"},
    {"VAFQB", "CBOE VIX Futures Index - Series QB (VAFQB)"},
    {"VAFUB", "CBOE VIX Futures Index - Series UB (VAFUB)"},
    {"VAFZB", "CBOE VIX Futures Index - Series ZB (VAFZB)"},
    {"VAFZC", "CBOE VIX Futures Index - Series ZC (VAFZC)"},
    {"VAFZD", "CBOE VIX Futures Index - Series ZD (VAFZD)"},
    {"VBEEM", "CBOE VXEEM Ask (VXEEM)"},
    {"VIF", "CBOE VIX Front Month Index (VIF)"},
    {"VIFMO", "CBOE VIX Front Month Monthly Index (VIFMO)"},
    {"VIN", "CBOE Near-Term VIX Index (VIN)"},
    {"VINMO", "CBOE Near-Term VIX Monthly Index (VINMO)"},
    {"VINXE", "CBOE Near-Term VIX Index - Extended (VINXE)"},
    {"VIO", "CBOE Next-Term VIX Index (VIO)"},
    {"VIX", "CBOE Volatility Index (VIX)"},
    {"VIXAPR", "CBOE VIX April Index (VIXAPR)"},
    {"VIXAUG", "CBOE VIX August Index (VIXAUG)"},
    {"VIXDEC", "CBOE VIX December Index (VIXDEC)"},
    {"VIXFEB", "CBOE VIX February Index (VIXFEB)"},
    {"VIXJAN", "CBOE VIX January Index (VIXJAN)"},
    {"VIXJUL", "CBOE VIX July Index (VIXJUL)"},
    {"VIXJUN", "CBOE VIX June Index (VIXJUN)"},
    {"VIXMAR", "CBOE VIX March Index (VIXMAR)"},
    {"VIXMAY", "CBOE VIX May Index (VIXMAY)"},
    {"VIXMO", "CBOE VIX Monthly Index (VIXMO)"},
    {"VIXNOV", "CBOE VIX November Index (VIXNOV)"},
    {"VIXOCT", "CBOE VIX October Index (VIXOCT)"},
    {"VIXSEP", "CBOE VIX September Index (VIXSEP)"},
    {"VSEWZ", "CBOE Brazil ETF Volatility Settlement Index (VSEWZ)"},
    {"VSTF", "CBOE VIX Strategy Index - Front (VSTF)"},
    {"VSTG", "CBOE VIX Strategy Index (VSTG)"},
    {"VSTN", "CBOE VIX Strategy Index - Near (VSTN)"},
    {"VSTRP", "CBOE VIX Strategy Index - Roll Plus (VSTRP)"},
    {"VVIX", "CBOE VIX of VIX Index (VVIX)"},
    {"VWA", "CBOE VIX Weekly Index - Series A (VWA)"},
    {"VWB", "CBOE VIX Weekly Index - Series B (VWB)"},
    {"VXAPL", "CBOE Equity VIX on Apple (VXAPL)"},
    {"VXAZN", "CBOE Equity VIX on Amazon (VXAZN)"},
    {"VXB", "CBOE Volatility Index - Series B (VXB)"},
    {"VXD", "CBOE DJIA Volatility Index (VXD)"},
    {"VXDEC", "CBOE Volatility Index - December (VXDEC)"},
    {"VXEEM", "CBOE Emerging Markets ETF Volatility Index (VXEEM)"},
    {"VXEFA", "CBOE EAFE ETF Volatility Index (VXEFA)"},
    {"VXEST", "CBOE Euro STOXX 50 Volatility Index (VXEST)"},
    {"VXEWZ", "CBOE Brazil ETF Volatility Index (VXEWZ)"},
    {"VXFWA", "CBOE VIX Forward Index - Series A (VXFWA)"},
    {"VXFWB", "CBOE VIX Forward Index - Series B (VXFWB)"},
    {"VXFXI", "CBOE China ETF Volatility Index (VXFXI)"},
    {"VXGDX", "CBOE Gold Miners ETF Volatility Index (VXGDX)"},
    {"VXGOG", "CBOE Equity VIX on Google (VXGOG)"},
    {"VXGS", "CBOE Equity VIX on Goldman Sachs (VXGS)"},
    {"VXHYG", "CBOE High Yield Corporate Bond ETF Volatility Index (VXHYG)"},
    {"VXIBM", "CBOE Equity VIX on IBM (VXIBM)"},
    {"VXIEF", "CBOE 7-10 Year Treasury ETF Volatility Index (VXIEF)"},
    {"VXJUN", "CBOE Volatility Index - June (VXJUN)"},
    {"VXMAR", "CBOE Volatility Index - March (VXMAR)"},
    {"VXMT", "CBOE Mid-Term Volatility Index (VXMT)"},
    {"VXN", "CBOE NASDAQ-100 Volatility Index (VXN)"},
    {"VXO", "CBOE S&P 100 Volatility Index (VXO)"},
    {"VXSEP", "CBOE Volatility Index - September (VXSEP)"},
    {"VXSLV", "CBOE Silver ETF Volatility Index (VXSLV)"},
    {"VXST", "CBOE Short-Term Volatility Index (VXST)"},
    {"VXTH", "CBOE VIX Tail Hedge Index (VXTH)"},
    {"VXTLT", "CBOE 20+ Year Treasury Bond ETF Volatility Index (VXTLT)"},
    {"VXTYS", "CBOE 10-Year Treasury Note Short-Term Volatility Index (VXTYS)"},
    {"VXV", "CBOE 3-Month Volatility Index (VXV)"},
    {"VXVOL", "CBOE VIX Volatility Index (VXVOL)"},
    {"VXW3", "CBOE VIX Weekly Index - Week 3 (VXW3)"},
    {"VXW4", "CBOE VIX Weekly Index - Week 4 (VXW4)"},
    {"VXW5", "CBOE VIX Weekly Index - Week 5 (VXW5)"},
    {"VXW6", "CBOE VIX Weekly Index - Week 6 (VXW6)"},
    {"VXXLE", "CBOE Energy Sector ETF Volatility Index (VXXLE)"},
    {"WIV", "CBOE Weekly Implied Volatility Index (WIV)"},
    {"WPUT", "CBOE S&P 500 One-Week PutWrite Index (WPUT)"},
    {"XEO", "S&P 100 Index - European (XEO)"},
    {"XSP", "Mini Standard & Poors 500 (XSP)"},
    {"XSPAM", "Mini SPX Index (AM Settlement) (XSPAM)"},
    {"ZIO", "CBOE Internet Index (ZIO)"},
    {"ZOC", "CBOE Oil Index (ZOC)"},
}};

// Compares the symbols as unsigned bytes, with regard to case, and ignores the description; that
// lets a search key be built with an empty one. It is constexpr so that the assertions below can
// run it.
constexpr bool BySymbol(const IndexName &a, const IndexName &b) { return a.symbol < b.symbol; }

// Lookups are binary searches and walks yield the menu order.
static_assert(std::is_sorted(kNasdaq.begin(), kNasdaq.end(), BySymbol));
static_assert(std::is_sorted(kIse.begin(), kIse.end(), BySymbol));
// A row out of place, say VXDEC before VXD, stops the build here; without the check a binary
// search could miss rows that are in the table. Equal neighbours would pass, as is_sorted asks
// only that no row is less than the one before it.
static_assert(std::is_sorted(kCboe.begin(), kCboe.end(), BySymbol));

// Returns the table's own row, or null when the symbol is absent or the table is empty. The
// pointer stays good as long as the table's storage does. The table must be sorted by BySymbol.
const IndexName *FindIndex(std::span<const IndexName> table, std::string_view symbol) {
  const IndexName key{symbol, {}};
  // Gives the first row that is not less than the key, which need not be a match: "VIXX" in the
  // CBOE table lands on VSEWZ. The comparison on the next line is what turns that into a miss.
  const auto found = std::lower_bound(table.begin(), table.end(), key, BySymbol);
  return found != table.end() && found->symbol == symbol ? &*found : nullptr;
}

// A symbol of at most 15 bytes packed into two words: its bytes from the top
// down, then its length in the last byte, so that two symbols pack alike
// only when they are the same bytes. The order of the keys is not the
// tables' order; the key table is sorted by its own.
struct PackedSymbol {
  // Bytes 0 to 7 of the symbol, the first one in the top byte; places past the symbol's end stay
  // 0.
  uint64_t high = 0;
  // Bytes 8 to 14 in the upper seven bytes, and the length in the lowest one.
  uint64_t low = 0;
  // Compares high first and low second, in the order of declaration, and also supplies the == used
  // for merging and lookup. Swapping the two members would change the sort order.
  constexpr auto operator<=>(const PackedSymbol &) const = default;
};
// Two words have 16 bytes and the length takes one. A sixteenth symbol byte would be shifted by 0
// and mix with the length.
constexpr size_t kPackedLimit = 15;

// "VIX" gives high 0x5649580000000000 and low 3; "VIX" followed by a zero byte gives the same high
// but low 4, so the length keeps them apart. Bytes past the limit are dropped, so callers must
// refuse longer symbols first, as IndexTablesHolding does.
constexpr PackedSymbol Pack(std::string_view symbol) {
  PackedSymbol key;
  // The cast to unsigned char comes before widening; a byte such as 0xFF held in a signed char
  // would otherwise turn negative and could not stand for a single byte of the word. The shift
  // runs from 56 for the first byte to 0 for the eighth.
  for (size_t i = 0; i < symbol.size() && i < 8; ++i)
    key.high |= uint64_t{static_cast<unsigned char>(symbol[i])} << (56 - 8 * i);
  // Here the shift runs from 56 for byte 8 down to 8 for byte 14, which leaves the lowest byte
  // free.
  for (size_t i = 8; i < symbol.size() && i < kPackedLimit; ++i)
    key.low |= uint64_t{static_cast<unsigned char>(symbol[i])} << (56 - 8 * (i - 8));
  // The lowest byte is still 0 at this point, so the OR simply stores the length.
  key.low |= symbol.size();
  return key;
}

// One packed symbol and the IndexTableBit values of the tables that list it, joined by OR.
struct KeyRow {
  PackedSymbol key;
  // Zero means in no table; it is also what the filler rows carry.
  unsigned tables = 0;
};

// The number of rows before merging: 14 + 25 + 195 = 234. Merging can only lower the number in
// use, so the array is always large enough.
constexpr size_t kKeyRows = kNasdaq.size() + kIse.size() + kCboe.size();

// Every symbol of the three tables once, with the tables that hold it.
constexpr auto MakeKeyRows() {
  std::array<KeyRow, kKeyRows> rows{};
  size_t n = 0;
  // Appends one table at n, which the lambda advances through its reference capture. The parameter
  // is auto because the three arrays differ in size and so in type.
  auto add = [&](const auto &table, unsigned bit) {
    for (const IndexName &row : table)
      rows[n++] = {Pack(row.symbol), bit};
  };
  // After these three calls n equals kKeyRows, so every place in the array has been filled.
  add(kNasdaq, kNasdaqIndexTable);
  add(kIse, kIseIndexTable);
  add(kCboe, kCboeIndexTable);
  auto byKey = [](const KeyRow &a, const KeyRow &b) { return a.key < b.key; };
  // Each table is sorted, but the three runs stand one after another, so the whole needs its own
  // sort. It also brings equal symbols from different tables together, which the merge relies on.
  // The order among equal keys doesn't matter, as their bits are joined.
  std::sort(rows.begin(), rows.end(), byKey);
  // Rows of one symbol are merged into one; the places left at the end take
  // a key past every symbol's (its length byte is past the limit).
  size_t kept = 0;
  // Merges in place: kept never passes i, so no row is overwritten before it has been read.
  for (size_t i = 0; i < n; ++i) {
    // Compares with the last row kept. A symbol listed in both the NASDAQ and CBOE tables would
    // end as one row with bits 1 | 4 = 5. As the tables stand no symbol is in two of them, so all
    // 234 rows are kept.
    if (kept > 0 && rows[kept - 1].key == rows[i].key)
      rows[kept - 1].tables |= rows[i].tables;
    else
      rows[kept++] = rows[i];
  }
  // The filler must sort last, as the lookup searches the whole array and not just the kept part.
  // Rows left as they were would break the order and repeat symbols. No search key can equal the
  // filler, since a packed length is at most 15 and the filler's lowest byte is 255.
  for (size_t i = kept; i < n; ++i)
    rows[i] = {{~uint64_t{0}, ~uint64_t{0}}, 0};
  return rows;
}

// True when every symbol has 1 to 15 bytes, the same range that IndexTablesHolding accepts. A row
// outside it would be listed in its table and yet never be found by the packed lookup.
constexpr bool FitsPacked(const auto &table) {
  for (const IndexName &row : table)
    if (row.symbol.empty() || row.symbol.size() > kPackedLimit)
      return false;
  return true;
}
// Needed because Pack doesn't report a symbol that is too long; it just drops the extra bytes.
static_assert(FitsPacked(kNasdaq) && FitsPacked(kIse) && FitsPacked(kCboe));

// Being constexpr, the array is finished before the program starts, so lookups need no setup call
// or lock and can run during the start-up of other files too.
constexpr auto kKeys = MakeKeyRows();

} // namespace

// One binary search over 234 keys, about eight steps of comparing integers, answers for all three
// tables. The result is 0 when no table lists the symbol.
unsigned IndexTablesHolding(std::string_view symbol) {
  // Refused before packing: a longer symbol would lose bytes in Pack, and no table holds an empty
  // one.
  if (symbol.empty() || symbol.size() > kPackedLimit)
    return 0;
  const PackedSymbol key = Pack(symbol);
  // The comparison takes a row and a bare key, so no KeyRow has to be built for the search.
  const auto found = std::lower_bound(kKeys.begin(), kKeys.end(), key,
                                      [](const KeyRow &row, const PackedSymbol &k) { return row.key < k; });
  // The end is tested first, since a key past every row leaves nothing to read. A near miss stops
  // at a neighbouring row, so equality must be checked as well.
  return found != kKeys.end() && found->key == key ? found->tables : 0;
}

// These are copies with their own storage, so their addresses differ from those of the constexpr
// tables above; IsInIndexTable recognises a table by the address of the copy. The initialisers are
// constant expressions, so the arrays are ready before any code runs. The header's extern
// declarations give these const objects external linkage.
const std::array<IndexName, 14> NasdaqIndexNames = kNasdaq;
const std::array<IndexName, 25> IseIndexNames = kIse;
const std::array<IndexName, 195> CboeIndexNames = kCboe;
// A default span has a null pointer and size 0, so every search in it ends in a miss.
const std::span<const IndexName> AmexNysePhlxIndexNames;

// The result is the same by either path for a span sorted by symbol bytes; an unsorted span can
// give false misses. Both address and size are compared, because a span over the first three CBOE
// rows starts at the same address but must not answer for SPX.
bool IsInIndexTable(std::span<const IndexName> table, std::string_view symbol) {
  // The three tables answer from the packed keys; any other span is searched.
  if (table.data() == NasdaqIndexNames.data() && table.size() == NasdaqIndexNames.size())
    return (IndexTablesHolding(symbol) & kNasdaqIndexTable) != 0;
  // Each branch masks out its own bit, as the lookup reports all the tables at once.
  if (table.data() == IseIndexNames.data() && table.size() == IseIndexNames.size())
    return (IndexTablesHolding(symbol) & kIseIndexTable) != 0;
  if (table.data() == CboeIndexNames.data() && table.size() == CboeIndexNames.size())
    return (IndexTablesHolding(symbol) & kCboeIndexTable) != 0;
  // Reached by parts of a table, by the empty AMEX/NYSE/PHLX span and by any table a caller brings
  // along.
  return FindIndex(table, symbol) != nullptr;
}

// Searches the rows rather than the packed keys, because only the rows carry the description. The
// text is copied into a new string that belongs to the caller.
std::string GetIndexDescription(std::string_view symbol) {
  // The first hit returns, so the order of these tests would decide between two descriptions of
  // one symbol. "VIX" ends here, "NDX" at the next table, and "ZIR" only at the last one.
  if (const IndexName *row = FindIndex(kCboe, symbol))
    return std::string(row->description);
  if (const IndexName *row = FindIndex(kNasdaq, symbol))
    return std::string(row->description);
  // The span is empty, so this finds nothing now; it holds that table's place in the order.
  if (const IndexName *row = FindIndex(AmexNysePhlxIndexNames, symbol))
    return std::string(row->description);
  if (const IndexName *row = FindIndex(kIse, symbol))
    return std::string(row->description);
  // Reached for an unknown symbol, for one in the wrong case such as "vix", and for an empty one.
  return {};
}

} // namespace qel
