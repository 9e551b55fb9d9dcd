#include "app/foundation/IndexNames.h"

#include <algorithm>

namespace qel {

namespace {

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

constexpr std::array<IndexName, 163> kCboe = {{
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
    {"DJR", "Dow Jones U.S. Select REIT Index (DJR)"},
    {"DJX", "Dow Jones Industrial Average Index - 1/100th of current value (DJX)"},
    {"DLVIX", "CBOE DJIA Long Volatility Index (DLVIX)"},
    {"DOWDTX", "Dow Jones Transportation Index (DJT)"},
    {"DOWJONES", "Dow Jones Industrial Average Index (DJS)"},
    {"DSVIX", "CBOE DJIA Short Volatility Index (DSVIX)"},
    {"DTX", "Dow Jones Transportation Average - 1/100th of current value (DTX)"},
    {"DUX", "Dow Jones Utility Average - 1/100th of current value (DUX)"},
    {"DVANA", "CBOE Dividend Variance Index A (DVANA)"},
    {"DVANB", "CBOE Dividend Variance Index B (DVANB)"},
    {"DVDE", "CBOE Euro Dividend Index (DVDE)"},
    {"DVJN", "CBOE Japan Dividend Index (DVJN)"},
    {"DVMR", "CBOE Dividend Market Return Index (DVMR)"},
    {"DVS", "CBOE Dividend Spread Index (DVS)"},
    {"ECM", "CBOE Emerging Markets Index (ECM)"},
    {"EOR", "CBOE Europe Index (EOR)"},
    {"EVZ", "CBOE EuroCurrency ETF Volatility Index (EVZ)"},
    {"EXQ", "CBOE Mexico Index (EXQ)"},
    {"FVX", "CBOE 5-Year Treasury Note Yield Index (FVX)"},
    {"GVX", "CBOE Gold Index (GVX)"},
    {"GVZ", "CBOE Gold ETF Volatility Index (GVZ)"},
    {"ICJ", "CBOE S&P 500 Implied Correlation Index - January (ICJ)"},
    {"ICORI", "CBOE S&P 500 Implied Correlation Index - Series I (ICORI)"},
    {"ICORJ", "CBOE S&P 500 Implied Correlation Index - Series J (ICORJ)"},
    {"ICORK", "CBOE S&P 500 Implied Correlation Index - Series K (ICORK)"},
    {"IRX", "CBOE 13-Week Treasury Bill Yield Index (IRX)"},
    {"IXECC", "CBOE Energy Commodity Index (IXECC)"},
    {"JCJ", "CBOE S&P 500 Implied Correlation Index - Second January (JCJ)"},
    {"JYVIX", "CBOE/CME FX Yen Volatility Index (JYVIX)"},
    {"KCJ", "CBOE S&P 500 Implied Correlation Index - Third January (KCJ)"},
    {"LOVOL", "CBOE Low Volatility Index (LOVOL)"},
    {"MHDP", "CBOE Monthly High Dividend Put Index (MHDP)"},
    {"MHDT", "CBOE Monthly High Dividend Total Return Index (MHDT)"},
    {"MLPMH", "CBOE MLP Monthly Hedged Index (MLPMH)"},
    {"MLPMP", "CBOE MLP Monthly Price Index (MLPMP)"},
    {"MNX", "CBOE Mini-NDX Index (MNX)"},
    {"OEX", "S&P 100 Index - American (OEX)"},
    {"OIV", "CBOE OEX Implied Volatility Index (OIV)"},
    {"OVX", "CBOE Crude Oil ETF Volatility Index (OVX)"},
    {"PPUT", "CBOE S&P 500 5% Put Protection Index (PPUT)"},
    {"PWT", "CBOE S&P 500 PutWrite Index (PWT)"},
    {"RCORI", "CBOE Russell 1000 Implied Correlation Index - Series I (RCORI)"},
    {"RCORJ", "CBOE Russell 1000 Implied Correlation Index - Series J (RCORJ)"},
    {"RCORK", "CBOE Russell 1000 Implied Correlation Index - Series K (RCORK)"},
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
    {"SPXCC", "CBOE S&P 500 Covered Call Index (SPXCC)"},
    {"SRO", "S&P 500 Open Settlement Index (SRO)"},
    {"SRVIX", "CBOE Interest Rate Swap Volatility Index (SRVIX)"},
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
    {"TYVIX3", "CBOE/CBOT 10-Year U.S. Treasury Note Volatility Index - 3 Month (TYVIX3)"},
    {"TYX", "CBOE 30-Year Treasury Bond Yield Index (TYX)"},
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
    {"VINXE", "CBOE Near-Term VIX Index - Extended (VINXE)"},
    {"VIO", "CBOE Next-Term VIX Index (VIO)"},
    {"VIX", "CBOE Volatility Index (VIX)"},
    {"VIXAPR", "CBOE VIX April Index (VIXAPR)"},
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
    {"VSEWZ", "CBOE Brazil ETF Volatility Settlement Index (VSEWZ)"},
    {"VSTG", "CBOE VIX Strategy Index (VSTG)"},
    {"VVIX", "CBOE VIX of VIX Index (VVIX)"},
    {"VXAPL", "CBOE Equity VIX on Apple (VXAPL)"},
    {"VXAZN", "CBOE Equity VIX on Amazon (VXAZN)"},
    {"VXB", "CBOE Volatility Index - Series B (VXB)"},
    {"VXEEM", "CBOE Emerging Markets ETF Volatility Index (VXEEM)"},
    {"VXEWZ", "CBOE Brazil ETF Volatility Index (VXEWZ)"},
    {"VXFWA", "CBOE VIX Forward Index - Series A (VXFWA)"},
    {"VXFWB", "CBOE VIX Forward Index - Series B (VXFWB)"},
    {"VXFXI", "CBOE China ETF Volatility Index (VXFXI)"},
    {"VXGDX", "CBOE Gold Miners ETF Volatility Index (VXGDX)"},
    {"VXGOG", "CBOE Equity VIX on Google (VXGOG)"},
    {"VXGS", "CBOE Equity VIX on Goldman Sachs (VXGS)"},
    {"VXIEF", "CBOE 7-10 Year Treasury ETF Volatility Index (VXIEF)"},
    {"VXJUN", "CBOE Volatility Index - June (VXJUN)"},
    {"VXMAR", "CBOE Volatility Index - March (VXMAR)"},
    {"VXMT", "CBOE Mid-Term Volatility Index (VXMT)"},
    {"VXN", "CBOE NASDAQ-100 Volatility Index (VXN)"},
    {"VXO", "CBOE S&P 100 Volatility Index (VXO)"},
    {"VXSEP", "CBOE Volatility Index - September (VXSEP)"},
    {"VXSLV", "CBOE Silver ETF Volatility Index (VXSLV)"},
    {"VXST", "CBOE Short-Term Volatility Index (VXST)"},
    {"VXTLT", "CBOE 20+ Year Treasury Bond ETF Volatility Index (VXTLT)"},
    {"VXV", "CBOE 3-Month Volatility Index (VXV)"},
    {"VXW3", "CBOE VIX Weekly Index - Week 3 (VXW3)"},
    {"VXW4", "CBOE VIX Weekly Index - Week 4 (VXW4)"},
    {"VXW5", "CBOE VIX Weekly Index - Week 5 (VXW5)"},
    {"VXW6", "CBOE VIX Weekly Index - Week 6 (VXW6)"},
    {"VXXLE", "CBOE Energy Sector ETF Volatility Index (VXXLE)"},
    {"WIV", "CBOE Weekly Implied Volatility Index (WIV)"},
    {"WPUT", "CBOE S&P 500 One-Week PutWrite Index (WPUT)"},
    {"XEO", "S&P 100 Index - European (XEO)"},
    {"XSP", "Mini Standard & Poors 500 (XSP)"},
    {"XSPAM", "Mini Standard & Poors 500 - AM Settled (XSPAM)"},
    {"ZIO", "CBOE Internet Index (ZIO)"},
    {"ZOC", "CBOE Oil Index (ZOC)"},
}};

constexpr bool BySymbol(const IndexName &a, const IndexName &b) { return a.symbol < b.symbol; }

// Lookups are binary searches and walks yield the menu order.
static_assert(std::is_sorted(kNasdaq.begin(), kNasdaq.end(), BySymbol));
static_assert(std::is_sorted(kIse.begin(), kIse.end(), BySymbol));
static_assert(std::is_sorted(kCboe.begin(), kCboe.end(), BySymbol));

const IndexName *FindIndex(std::span<const IndexName> table, std::string_view symbol) {
  const IndexName key{symbol, {}};
  const auto found = std::lower_bound(table.begin(), table.end(), key, BySymbol);
  return found != table.end() && found->symbol == symbol ? &*found : nullptr;
}

} // namespace

const std::array<IndexName, 14> NasdaqIndexNames = kNasdaq;
const std::array<IndexName, 25> IseIndexNames = kIse;
const std::array<IndexName, 163> CboeIndexNames = kCboe;

bool IsInIndexTable(std::span<const IndexName> table, std::string_view symbol) {
  return FindIndex(table, symbol) != nullptr;
}

std::string GetIndexDescription(std::string_view symbol) {
  if (const IndexName *row = FindIndex(kCboe, symbol))
    return std::string(row->description);
  if (const IndexName *row = FindIndex(kNasdaq, symbol))
    return std::string(row->description);
  if (const IndexName *row = FindIndex(kIse, symbol))
    return std::string(row->description);
  return {};
}

} // namespace qel
