/*
 * Answers three settings questions by running a modal dialog over the given owner and handing back
 * what the user entered. Each method builds its dialog on the stack, waits in DoModal and reads
 * the dialog's members afterwards, so nothing is kept between calls.
 */
#include "app/trading/windows/TradingSettingsDialogs.h"

#include "app/trading/windows/TransmitOrder.h"
#include "app/trading/windows/UserInputDlg.h"

namespace qel {

std::optional<std::vector<std::string>>
TradingSettingsDialogs::PickItems(plat::WindowServices &services, const std::vector<std::string> &offered,
                                  const std::vector<std::string> &chosen, const std::string &offeredTitle,
                                  const std::string &chosenTitle, plat::WindowId owner) {
  CSelectorDialog picker(services, offered, chosen, offeredTitle, chosenTitle);
  if (picker.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // An empty list here is an answer, given with OK, while nullopt means the box was left any other
  // way. A caller must keep the two apart, or leaving the box would clear the user's list.
  return picker.GetSelectedItems();
}

std::optional<PrimaryExchangeAnswer> TradingSettingsDialogs::AskPrimaryExchange(plat::WindowServices &services,
                                                                                plat::WindowId owner) {
  CPrimaryExchangeDlg dialog(services);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return PrimaryExchangeAnswer{.symbol = dialog.m_symbol, .letter = dialog.m_letter};
}

std::optional<std::string> TradingSettingsDialogs::AskLine(plat::WindowServices &services, const std::string &title,
                                                           const std::string &prompt, const std::string &initial,
                                                           plat::WindowId owner) {
  CUserInputDlg dialog(services, title, prompt, initial);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return dialog.m_strInput;
}

} // namespace qel
