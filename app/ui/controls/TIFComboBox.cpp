/*
 * Offers the time-in-force words for an order kind: a fixed table per kind, with "GTC" appended
 * when the setting allows it.
 */
#include "app/ui/controls/TIFComboBox.h"
#include "app/ui/controls/ControlSettings.h"

namespace qel {

namespace {

const std::vector<std::string> &TifTable(int kind) {
  static const std::vector<std::string> kWide = {"DAY", "FOK", "GTN", "IOC", "OPG"};
  static const std::vector<std::string> kTimed = {"DAY", "FOK", "GFT", "GTT", "GTN", "IOC", "OPG"};
  static const std::vector<std::string> kPlain = {"DAY", "FOK", "IOC", "OPG"};
  static const std::vector<std::string> kOption = {"DAY", "FOK", "GFT", "GTT", "IOC", "OPG"};
  static const std::vector<std::string> kNone;
  switch (kind) {
  case 0:
  case 1:
  case 7:
    return kWide;
  case 2:
    return kTimed;
  case 3:
  case 5:
  case 6:
    return kPlain;
  case 4:
    return kOption;
  default:
    return kNone;
  }
}

} // namespace

// The setting is read once, here; a later change needs a new object.
TifChoices::TifChoices() : m_gtc(ReadSetting(kEnableGtcRow) > 0) {}

std::vector<std::string> TifChoices::GetTifList(int kind) const {
  // A copy, so adding "GTC" leaves the shared table alone. An unknown kind stays empty even with
  // the setting on.
  std::vector<std::string> words = TifTable(kind);
  if (m_gtc && !words.empty())
    words.push_back("GTC");
  return words;
}

void CTIFComboBox::FillTifList(int kind) {
  for (const std::string &word : m_choices.GetTifList(kind))
    Surface().AddString(GetDlgCtrlID(), word);
}

} // namespace qel
