#pragma once
// Three small questions the order senders ask while they build an order,
// each giving one piece of it as text: the message for a floor booth, a
// limit price when the sender cannot price the order, and the peg and
// discretion items of the customer extra.
#include <array>
#include <string>

#include "app/ui/controls/PriceSpin.h"
#include "app/ui/controls/QuantityEdit.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CBoothMessage : public plat::CDialogModel {
public:
  enum : int { kIdd = 159, kWith = 2300, kCents = 2302, kOther = 1120 };
  // The longest message (without its "//").
  static constexpr size_t kMaxMessage = 25;
  static constexpr const char *kTooLong =
      "Message to Booth may not exceed 25 characters.  Please reduce Message length.";
  static constexpr const char *kInvalid = "Invalid Message to Booth is entered.  Message may not contain "
                                          "\", <, >, &, = or control characters.";

  // One instruction box: its label, id and the text it appends.
  struct Instruction {
    const char *label;
    int id;
    const char *text;
  };
  // In the order OnOK appends them; "With" (last) adds the cents.
  static const std::array<Instruction, 32> &Instructions();

  explicit CBoothMessage(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  std::string m_strBoothMessage;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;
  void OnOK() override;

private:
  std::array<int, 32> m_checks{};
  std::string m_strOther;
  CQuantityEdit m_cents;
};

class CLimitEntry : public plat::CDialogModel {
public:
  enum : int { kIdd = 124, kPrompt = 1001, kPrice = 1225, kMarket = 1006, kSkip = 1271 };

  CLimitEntry(plat::WindowServices &services, std::string prompt);
  static const plat::DialogTemplate &Template();

  int m_bMarket = 0;
  int m_bSkip = 0;
  std::string m_strLimitPrice;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;

private:
  void OnMarket();
  void OnSkipThisStock();
  std::string m_prompt;
};

class CPegDiscretion : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 284,
    kUp = 1082,
    kDown = 1124,
    kBid = 1581,
    kAsk = 1582,
    kMidpoint = 1588,
    kPegCents = 1394,
    kDiscretionCents = 2554,
    kDiscretionQuantity = 2552,
    kQuantitySpin = 2994,
    kPegCentsSpin = 2995,
    kDiscretionCentsSpin = 2993,
  };

  explicit CPegDiscretion(plat::WindowServices &services);
  static const plat::DialogTemplate &Template();

  std::string m_strPeg;
  std::string m_strDiscretion;

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

private:
  void OnUp();
  void OnDown();
  void OnDiscretionCentsChange();

  bool m_up = false;
  bool m_down = false;
  CQuantityEdit m_pegCents;
  CQuantityEdit m_discretionCents;
  CQuantityEdit m_discretionQuantity;
  CQuantitySpin m_quantitySpin;
  CQuantitySpin m_pegCentsSpin;
  CQuantitySpin m_discretionCentsSpin;
};

} // namespace qel
