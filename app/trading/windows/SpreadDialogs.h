#pragma once
// The two dialogs that pick one of the day's option spreads: the spread the
// document's cancel-spread command cancels, and the spread, new account and
// option legs' open/close of its change-account command. Both only choose
// and check; confirming, cancelling and sending are the callers'.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/windows/ChangeCustomerDialogs.h"
#include "app/ui/controls/EmbedCtrlsListCtrl.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// One leg order of a listed spread.
struct SpreadLegListing {
  std::string symbol; // the display symbol
  char openClose = 0; // the order's letter: 'O', 'C' or another
  bool option = false;
  bool operator==(const SpreadLegListing &) const = default;
};

// One spread of the day as the spread choosers list it.
struct SpreadListing {
  std::string key; // station '_' group id, the spread book's name for it
  std::string branch;
  std::string station;
  std::string groupId;
  std::string customer;
  // Over the legs: quantity less executed less cancelled.
  int64_t leaves = 0;
  bool current = false; // the document's current spread
  std::vector<SpreadLegListing> legs;
  bool operator==(const SpreadListing &) const = default;
};

// The day's spreads, answered by the frame from the document.
class SpreadChooserView {
public:
  virtual ~SpreadChooserView() = default;
  // In the collection's order.
  virtual std::vector<SpreadListing> ListSpreads() = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  virtual bool CanTradeAccount(const std::string &account) = 0;
};

// The spreads a chooser offers: those of the trader's branches, or every
// spread for a trader who may trade all accounts (or has permitted ones);
// with openOnly only those whose legs still have leaves.
std::vector<SpreadListing> ChooseListedSpreads(SpreadChooserView &view, bool openOnly);

class CCancelSpreadOrder : public plat::CDialogModel {
public:
  enum : int { kIdd = 312, kSpreadList = 2726 };

  CCancelSpreadOrder(plat::WindowServices &services, SpreadChooserView &view);
  static const plat::DialogTemplate &Template();
  // Key, station and group id joined by "_".
  static std::string ListingText(const SpreadListing &spread);

  // The chosen spread after OK.
  std::optional<SpreadListing> m_pSpread;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  SpreadChooserView &m_view;
  std::vector<SpreadListing> m_listed;
};

class CSpreadChangeCust : public plat::CDialogModel {
public:
  enum : int { kIdd = 313, kSpreadList = 1428, kCustomer = 1249, kLegList = 2996, kNote = 2614 };
  enum : int { kLegColumn = 0, kOpenCloseColumn = 1 };
  static constexpr const char *kNoteText = "Except for ISE orders, updating OPEN/CLOSE won't change how trades are "
                                           "recorded at OCC.  Contact KTW to ensure this is done.";
  static constexpr const char *kNotApplicable = "N/A";

  CSpreadChangeCust(plat::WindowServices &services, SpreadChooserView &spreads, CustomerDialogView &customers);
  static const plat::DialogTemplate &Template();
  // Branch, station and group id as "%-4s %4s %2s".
  static std::string ListingText(const SpreadListing &spread);
  // An option by its symbol text: " PUT ", "_PUT_", " CALL " or "_CALL_".
  static bool IsOptionSymbol(const std::string &symbol);

  // Results after OK.
  std::optional<SpreadListing> m_pSpread;
  std::string m_strCustomer;
  // Leg symbol to its "Open/Close" text, every row.
  std::map<std::string, std::string> m_mapOpenClose;
  // "OrderListView" "ShowGridlines" as the dialog opened.
  bool m_bGridlines = true;

  CEmbedCtrlsListCtrl &LegList() { return m_legs; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnSelchangeSpread();
  void OnEndInPlaceEdit(int item, const std::string &text);
  void Refuse(const std::string &text, int focus);

  SpreadChooserView &m_spreads;
  CustomerDialogView &m_customers;
  CEmbedCtrlsListCtrl m_legs;
  std::vector<SpreadListing> m_listed;
};

} // namespace qel
