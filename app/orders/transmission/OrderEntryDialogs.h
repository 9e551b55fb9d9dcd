#pragma once
// The order-entry dialogs the send path and the document's order helpers
// run. The window layer implements them and hands them to the document;
// without them every dialog counts as cancelled. Each returns a result
// record; result 1 is OK.
#include <cstdint>
#include <string>

namespace qel {

struct DialogResult {
  int result = 2; // IDCANCEL
  bool Ok() const { return result == 1; }
};

struct UserInputResult : DialogResult {
  bool dontAskAgain = false;
};

// The text typed into the number prompt (empty unless OK).
struct UserNumberResult : DialogResult {
  std::string text;
};

struct MissingPricesResult : DialogResult {
  int choice = 1; // 1, 2 or 3
};

struct LimitEntryResult : DialogResult {
  std::string priceText;
  bool skipped = false;
};

struct RoutingCodeResult : DialogResult {
  std::string code;
  std::string exchange;
};

struct BoothMessageResult : DialogResult {
  std::string message;
};

struct PandLAdjustResult : DialogResult {
  std::string account;
  std::string symbol;
  std::string quantity;
  std::string averagePrice;
};

class OrderEntryDialogs {
public:
  virtual ~OrderEntryDialogs() = default;
  // "Price Filter Limit"; with okHidden only Cancel remains.
  virtual DialogResult RunPriceFilter(const std::string &text, bool okHidden) = 0;
  // Shown before an OTC-restricted stock is refused or confirmed.
  virtual void RunOtcbbRestricted(const std::string &symbol) = 0;
  virtual UserInputResult RunUserInput(const std::string &title, const std::string &text) = 0;
  virtual MissingPricesResult RunMissingRTPricesAlert(const std::string &message, const std::string &title,
                                                      const std::string &choice1, const std::string &choice2,
                                                      const std::string &choice3) = 0;
  virtual LimitEntryResult RunLimitEntry(const std::string &label) = 0;
  virtual RoutingCodeResult RunRoutingCode() = 0;
  virtual BoothMessageResult RunBoothMessage() = 0;
  virtual PandLAdjustResult RunPandLAdjust(const std::string &account, const std::string &symbol,
                                           const std::string &quantity) = 0;
  // CUserInputDlg asking one whole number: maximum 0 for none, the spin's
  // step. Without the dialog it counts as cancelled.
  virtual UserNumberResult RunUserNumberInput(const std::string & /*title*/, const std::string & /*prompt*/,
                                              const std::string & /*initial*/, double /*maximum*/, int /*step*/) {
    return {};
  }
};

} // namespace qel
