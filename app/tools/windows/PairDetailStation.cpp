/*
 * Answers what the pair detail windows and the pair import and export ask for, by passing each
 * question to the pairs engine or the settings. The engine is looked up again on every call, and
 * where it or its collections are missing the answers fall back to null, empty, 0 or false. The
 * station also keeps a list of open detail windows, which the windows join and leave through
 * DetailOpened and DetailClosed. That list holds plain pointers, so a window has to leave it
 * before it goes.
 */
#include "app/tools/windows/PairDetailStation.h"

#include <algorithm>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/ui/windows/AskLineDialog.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The profit and loss windows' settings the pair detail window draws with.
constexpr NumberSettingRow kPairDetailRoundRow = NumberRow("PLWindow", "RoundAvgPriceTo", "4", 0, 10);
// The colour rows share the bounds 0 to 0xFFFFFF, the 24 bits of a colour, which ReadLook then
// casts to ColorRef.
constexpr NumberSettingRow kPairDetailBackRow =
    NumberRow("PLWindow", "PLColor", "14811135", 0, 0xFFFFFF, WriteBack::kValue);
constexpr NumberSettingRow kPairDetailLongRow = NumberRow("PLWindow", "LongPosColor", "16711680", 0, 0xFFFFFF);
constexpr NumberSettingRow kPairDetailShortRow = NumberRow("PLWindow", "ShortPosColor", "255", 0, 0xFFFFFF);
constexpr NumberSettingRow kPairDetailFlatRow = NumberRow("PLWindow", "FlatPosColor", "0", 0, 0xFFFFFF);
// The export file's name pattern, written back as the export used it.
constexpr TextSettingRow kPairExportFileRow = TextRow("ArbOrder", "ExportFile");

} // namespace

PairDetailStation::PairDetailStation(plat::WindowServices &services, PairEngineSource *pairs)
    : m_services(services), m_pairs(pairs) {}

PairDetailStation::~PairDetailStation() { CloseAll(); }

void PairDetailStation::CloseAll() {
  // Each window leaves the list as it goes.
  while (!m_open.empty()) {
    // The last entry is read anew on each pass because DestroyWindow may change the list through
    // DetailClosed, which would invalidate an iterator. The erase afterwards covers a window that
    // did not report itself; without it the loop would never end. It compares the pointer and does
    // not follow it.
    CArbitrageDetail *window = m_open.back();
    window->DestroyWindow();
    std::erase(m_open, window);
  }
}

const PairRoles *PairDetailStation::Host() const {
  DocumentPairs *engine = m_pairs ? m_pairs->Engine() : nullptr;
  if (!engine)
    return nullptr;
  // The day's collection is asked first and the templates second, so the roles are still found
  // when only templates exist. Callers must check for null.
  if (ArbCollection *collection = engine->Collection())
    return &collection->GetHost();
  ArbTemplateCollection *templates = engine->Templates();
  return templates ? &templates->GetHost() : nullptr;
}

Arb *PairDetailStation::FindPair(const std::string &key) {
  ArbCollection *collection = Pairs();
  return collection ? collection->FindByKey(key) : nullptr;
}

Security *PairDetailStation::FindOrAddSecurity(const std::string &symbol) {
  const PairRoles *host = Host();
  return host ? host->securities.FindOrAddSecurity(symbol, CArbitrageDetail::kKind, 0) : nullptr;
}

std::string PairDetailStation::BaseCurrency() const {
  const PairRoles *host = Host();
  return host ? host->currencies.GetDocSharedText() : std::string();
}

// Two empty codes ask for USD to USD. A result of 0 means there is no host to ask, so it must not
// be taken as a real rate.
double PairDetailStation::CurrencyRate(const std::string &from, const std::string &to) {
  const PairRoles *host = Host();
  // An empty currency is the dollar.
  return host ? host->currencies.GetCurrencyConversionRate(from.empty() ? "USD" : from, to.empty() ? "USD" : to) : 0;
}

bool PairDetailStation::IsStartupMode() const {
  const PairRoles *host = Host();
  return host && host->station.IsStartupMode();
}

// The settings are read on every call and not cached, so a changed colour or rounding shows at the
// next read.
PairDetailLook PairDetailStation::ReadLook() {
  return {.roundAvgPriceTo = ReadSetting(kPairDetailRoundRow),
          .background = static_cast<plat::ColorRef>(ReadSetting(kPairDetailBackRow)),
          .longColor = static_cast<plat::ColorRef>(ReadSetting(kPairDetailLongRow)),
          .shortColor = static_cast<plat::ColorRef>(ReadSetting(kPairDetailShortRow)),
          .flatColor = static_cast<plat::ColorRef>(ReadSetting(kPairDetailFlatRow))};
}

void PairDetailStation::DetailOpened(CArbitrageDetail &window) {
  // A window that reports itself twice is listed once, which keeps OpenDetails free of duplicates.
  if (std::find(m_open.begin(), m_open.end(), &window) == m_open.end())
    m_open.push_back(&window);
}

void PairDetailStation::DetailClosed(CArbitrageDetail &window) { std::erase(m_open, &window); }

ArbTemplateCollection *PairDetailStation::Templates() {
  DocumentPairs *engine = m_pairs ? m_pairs->Engine() : nullptr;
  return engine ? engine->Templates() : nullptr;
}

ArbCollection *PairDetailStation::Pairs() {
  DocumentPairs *engine = m_pairs ? m_pairs->Engine() : nullptr;
  return engine ? engine->Collection() : nullptr;
}

std::optional<std::string> PairDetailStation::AskOpenFile(const std::string &) {
  // The platform has no file dialog: the workbook's path is asked as a
  // line; an empty answer is a cancel.
  CAskLineDialog dialog(m_services, "Open", "Excel workbook of pairs to import:", "");
  if (dialog.DoModal(0) != plat::kIdOk)
    return std::nullopt;
  std::string path = dialog.answer();
  // Blanks around the path are cut, so "  a.xls " becomes "a.xls". For an answer of blanks alone
  // this first erase removes everything. The next search then finds nothing, and npos + 1 wraps to
  // 0, so that erase works on the empty string and the result counts as a cancel.
  path.erase(0, path.find_first_not_of(" \t"));
  path.erase(path.find_last_not_of(" \t") + 1);
  if (path.empty())
    return std::nullopt;
  return path;
}

bool PairDetailStation::AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) {
  firstCell.clear();
  lastCell.clear();
  // The qualifier is needed: inside the class the plain name finds this member, which hides the
  // free function. The cells are cleared first so that no earlier range is passed in.
  return qel::AskExcelRange(m_services, owner, firstCell, lastCell);
}

std::string PairDetailStation::ReadExportPattern() { return ReadSetting(kPairExportFileRow); }

void PairDetailStation::WriteExportPattern(const std::string &pattern) { WriteSetting(kPairExportFileRow, pattern); }

bool PairDetailStation::OpenPairDetail(const std::string &pairKey) {
  return CArbitrageDetail::Open(m_services, *this, pairKey);
}

void PairDetailStation::ImportPairs(plat::WindowId owner) {
  // The import object lives for this one call and comes back to this station for the file, the
  // cell range and the collections.
  ArbImportExport(m_services, *this, owner).OnBnClickedButtonImport();
}

void PairDetailStation::ExportPairs(plat::WindowId owner, const std::vector<const ArbTemplate *> &selected) {
  ArbImportExport(m_services, *this, owner).OnBnClickedButtonExport(selected);
}

} // namespace qel
