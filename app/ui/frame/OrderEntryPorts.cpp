#include "app/ui/frame/OrderEntryPorts.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/DocumentSide.h"
#include "app/document/QuoteDisplaySettings.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/trading/windows/MessageBox.h"
#include "app/trading/windows/OrderEntryAlerts.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/UserInputDlg.h"

namespace qel {

namespace {

// The price-filter warning's one question of the document, as the send path
// decided it.
class FixedPriceFilterHost : public PriceFilterHost {
public:
  explicit FixedPriceFilterHost(bool disallow) : m_disallow(disallow) {}
  bool DisallowAbovePriceFilter() const override { return m_disallow; }

private:
  bool m_disallow;
};

} // namespace

DialogResult FrameOrderDialogs::RunPriceFilter(const std::string &text, bool okHidden) {
  FixedPriceFilterHost host(okHidden);
  CPriceFilter dialog(m_services, &host, text);
  return {dialog.DoModal(m_owner.GetSafeHwnd())};
}

void FrameOrderDialogs::RunOtcbbRestricted(const std::string &symbol) {
  // The securities keep no disclosure code yet: the dialog shows its own
  // "N/A" beside the desk's warning.
  (void)symbol;
  COtcbbRestrictedDlg dialog(m_services, std::nullopt);
  dialog.DoModal(m_owner.GetSafeHwnd());
}

UserInputResult FrameOrderDialogs::RunUserInput(const std::string &title, const std::string &text) {
  CUserInputDlg dialog(m_services, title, text, "", false, CUserInputDlg::kMessageOnly, false, true, 1);
  UserInputResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  result.dontAskAgain = result.Ok() && dialog.m_bDontShowAgain;
  return result;
}

UserNumberResult FrameOrderDialogs::RunUserNumberInput(const std::string &title, const std::string &prompt,
                                                       const std::string &initial, double maximum, int step) {
  // With its Cancel button: the prompt ends the command by Escape or Cancel.
  CUserInputDlg dialog(m_services, title, prompt, initial, false, CUserInputDlg::kWholeNumber, false, false, 2);
  dialog.m_dMaxValue = maximum;
  dialog.m_nStep = step;
  UserNumberResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (result.Ok())
    result.text = dialog.m_strInput;
  return result;
}

MissingPricesResult FrameOrderDialogs::RunMissingRTPricesAlert(const std::string &message, const std::string &title,
                                                               const std::string &choice1, const std::string &choice2,
                                                               const std::string &choice3) {
  CMissingRTPricesAlert dialog(m_services, message, title, choice1, choice2, choice3);
  MissingPricesResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  result.choice = dialog.m_nChoice;
  return result;
}

LimitEntryResult FrameOrderDialogs::RunLimitEntry(const std::string &label) {
  CLimitEntry dialog(m_services, label);
  LimitEntryResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  result.priceText = dialog.m_strLimitPrice;
  result.skipped = dialog.m_bSkip != 0;
  return result;
}

RoutingCodeResult FrameOrderDialogs::RunRoutingCode() {
  CRoutingCode dialog(m_services, *this);
  RoutingCodeResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  result.code = dialog.m_strBoothId;
  result.exchange = dialog.m_strExchangeCode;
  return result;
}

BoothMessageResult FrameOrderDialogs::RunBoothMessage() {
  CBoothMessage dialog(m_services);
  BoothMessageResult result;
  result.result = dialog.DoModal(m_owner.GetSafeHwnd());
  if (result.Ok())
    result.message = dialog.m_strBoothMessage;
  return result;
}

DialogResult FrameOrderDialogs::RunTransmitOrderEx(const NewOrderRequest &request) {
  CTransmitOrderEx confirm(m_services, *this, request, m_owner.GetSafeHwnd());
  return {confirm.DoModal()};
}

QvrDialogResult FrameOrderDialogs::RunQvrDialog(plat::WindowId parent, const QvrDialogSetup &setup) {
  QVRDialog dialog(m_services);
  dialog.m_strTitle = setup.title;
  dialog.m_strTimeLabel = setup.timeLabel;
  dialog.m_strSourceLabel = setup.sourceLabel;
  dialog.m_strCheckText = setup.checkLabel;
  dialog.m_bShowCheck = setup.showCheck ? 1 : 0;
  dialog.m_Choices = setup.sourceChoices;
  QvrDialogResult result;
  result.ok = dialog.DoModal(parent ? parent : m_owner.GetSafeHwnd()) == plat::kIdOk;
  result.source = dialog.GetInfoSource();
  result.time = dialog.GetInfoTime();
  result.checked = dialog.m_bChecked != 0;
  return result;
}

std::string FrameOrderDialogs::SecurityKey(const NewOrderRequest &request) const {
  return request.GetSecurityKey(&m_doc.Foundation());
}

std::optional<ConfirmSecurity> FrameOrderDialogs::FindSecurity(const std::string &key, const std::string &requester) {
  Securities *securities = m_doc.Side().GetSecurities();
  Security *security = securities ? securities->FindOrAdd(key, requester.c_str(), 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  return ConfirmSecurity{.stock = security->IsStock(),
                         .option = security->IsOption(),
                         .currency = security->IsCurrency(),
                         .symbolText = security->GetSymbol(),
                         .quoteText = security->FormatQuoteShort()};
}

bool FrameOrderDialogs::HasEnabledStockFeed() const { return m_doc.QuoteDisplay().HasEnabledStockFeed(); }

bool FrameOrderDialogs::OptionQuotesShown() const {
  const QuoteDisplaySettings &quotes = m_doc.QuoteDisplay();
  return quotes.IsEntitled(QuoteDisplaySettings::kEntOptionQuotes) &&
         quotes.IsShown(QuoteDisplaySettings::kShowOptionQuotes);
}

bool FrameOrderDialogs::ConfirmOrderWithMsgBox() const { return m_doc.Settings().confirmOrderWithMsgBox; }

std::vector<BoothRoutingEntry> FrameOrderDialogs::BoothRoutingTable() const {
  std::vector<BoothRoutingEntry> table;
  for (const auto &[name, entry] : m_doc.SendState().booths)
    table.push_back({.name = name, .boothId = entry.first, .exchangeCode = entry.second});
  return table;
}

} // namespace qel
