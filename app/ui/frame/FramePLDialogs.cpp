/*
 * Answers what a P/L window asks of its document: base currency, conversion rates, FX pair names
 * and the look of its lists. Calls go either to the document and its foundation host or to the
 * settings table, and no answer is kept between calls. A request for the FX ticket ends in a log
 * line, with no result for the caller.
 */
#include "app/ui/frame/FramePLDialogs.h"

#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentServices.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/controls/DrawList.h"

namespace qel {
namespace {

// The FX ticket's last pair.
constexpr TextSettingRow kPLDialogsLastCurrencyRow = TextRow("FxTrade", "LastCurrency", "EUR/USD");
// The list look of the windows a P/L window opens: background, and the font
// (its size in tenths of a point).
constexpr NumberSettingRow kPLDialogsColorRow = NumberRow("PLWindow", "PLColor", "14811135", 0, 0xFFFFFF);
constexpr TextSettingRow kPLDialogsTypeFaceRow = TextRow("PLWindow", "TypeFace", "MS Sans Serif");
constexpr NumberSettingRow kPLDialogsPointSizeRow = NumberRow("PLWindow", "PointSize", "80", 10, 1000);
constexpr NumberSettingRow kPLDialogsBoldRow = NumberRow("PLWindow", "FontBold", "0", 0, 1000);
constexpr NumberSettingRow kPLDialogsItalicRow = NumberRow("PLWindow", "FontItalic", "0", 0, 1);

} // namespace

FramePLDialogs::FramePLDialogs(CBarDoc &doc, const FrameDocumentRoles &roles) : m_doc(doc), m_roles(roles) {}

std::string FramePLDialogs::BaseCurrency() { return m_doc.BaseCurrency().Get(); }

// The qel:: prefix is needed: inside the class the plain name finds this two-argument member and
// hides the namespace function. MakeUsdPairSymbol needs it for the same reason.
double FramePLDialogs::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  return qel::GetCurrencyConversionRate(&m_roles.foundation, from, to, 0);
}

bool FramePLDialogs::IsFxTradeAvailable() {
  // A document without the command state module counts as one without FX trading, so the answer is
  // false.
  const DocumentCommandState *state = m_doc.Modules().Find<DocumentCommandState>();
  return state && state->EnableState().fxEnabled;
}

std::string FramePLDialogs::LastCurrencyPair() { return ReadSetting(kPLDialogsLastCurrencyRow); }

std::string FramePLDialogs::MakeUsdPairSymbol(const std::string &currency) {
  return qel::MakeUsdPairSymbol(m_roles.foundation, currency);
}

void FramePLDialogs::OpenFxTrade(const std::string &pair, const std::string &account) {
  BugOutLog(2, "CustomerPL", __LINE__, "CMoneyBalancesDlg::OnDblClkList() no FX ticket in this station: %s %s",
            pair.c_str(), account.c_str());
}

PLListLook FramePLDialogs::ListLook() {
  PLListLook look;
  look.background = static_cast<plat::ColorRef>(ReadSetting(kPLDialogsColorRow));
  // The bold row runs up to 1000, but here only "above 0" counts: 0 is plain, 1 and 700 are both
  // bold. The default size of 80 means 8 points, which PointFontPixels turns into a pixel height.
  look.font = plat::FontSpec{.face = ReadSetting(kPLDialogsTypeFaceRow),
                             .height = plat::PointFontPixels(ReadSetting(kPLDialogsPointSizeRow)),
                             .bold = ReadSetting(kPLDialogsBoldRow) > 0,
                             .italic = ReadSetting(kPLDialogsItalicRow) != 0};
  return look;
}

} // namespace qel
