#pragma once
// "Import Option Spreads from Excel": option spreads read from a workbook,
// one per row of the range the trader names, shown in a list and sent all at
// once after one credit check over all of them. After a send the list keeps
// only what was not sent, so a corrected workbook can be imported again or
// the rest sent again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/SizingDialog.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/trading/spreads/ImportedSpread.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "app/ui/controls/TIFComboBox.h"

namespace qel {

// The credit verdict over the legs of every valid spread, by customer.
struct ImportCreditVerdict {
  // The credit-limit server refused the batch: the text is shown and
  // nothing is sent.
  bool stop = false;
  std::string stopText{};
  std::vector<std::string> exceeded{};
  std::vector<std::string> approachingNoQuotes{};
  std::vector<std::string> noQuoteSymbols{};
  std::vector<std::string> approaching{};
};

// How the send of one spread, its header and every leg, ended.
struct ImportSendResult {
  enum Kind { kSent, kNoSpreadId, kFailed } kind = kSent;
  std::string error{}; // kFailed: what the trader is told
};

// What the import asks of the station, answered by the frame from the
// document, in four roles.

// Who trades: the branch, the accounts and the locate defaults.
class SpreadImportAccounts {
public:
  virtual ~SpreadImportAccounts() = default;
  // The branch box: shown only to a trader who may trade every account.
  virtual std::string GetBranch() = 0;
  virtual bool CanTradeAllAccounts() = 0;
  // The document's default option customer; empty when none.
  virtual std::string DefaultOptionCustomer() = 0;
  // The customer's "SelfLoc" attribute.
  virtual bool CanSelfLocate(const std::string &customer) = 0;
  // "Input" "DefaultToLocated" and "DisallowAboveLimit".
  virtual bool DefaultToLocated() = 0;
  virtual bool DisallowAboveLimit() = 0;
};

// The questions the import asks the trader before it reads a sheet.
class SpreadImportPrompts {
public:
  virtual ~SpreadImportPrompts() = default;
  // The open-file dialog; nothing when cancelled.
  virtual std::optional<std::string> AskOpenFile(const std::string &filter) = 0;
  // The range question (CExcelRange); false when cancelled.
  virtual bool AskRange(std::string &firstCell, std::string &lastCell) = 0;
};

// The credit-server gate, which the in-house desk passes.
class SpreadImportGate {
public:
  virtual ~SpreadImportGate() = default;
  virtual bool IsHouseDesk() = 0;
  virtual bool IsTarv6Available() = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
};

// The checks, the credit check and the sends of the spreads read.
class SpreadImportSends {
public:
  virtual ~SpreadImportSends() = default;
  // The spreads' own checks.
  virtual SpreadImportView *Checks() = 0;
  virtual SpreadUnderlyingLookup *Underlyings() = 0;
  // The group credit check over the legs of the valid spreads; server
  // verdicts other than a pass have sent their notices.
  virtual ImportCreditVerdict CheckCredit(const std::vector<SpreadData> &valid) = 0;
  // A notice to the router (error level, the document's branch).
  virtual void SendNotice(const std::string &text, int level) = 0;
  // The new-spread message of the spread and its leg orders, each result
  // checked; nothing leaves for a spread whose texts cannot all be built.
  // located: the "Located" box, for a customer who may self-locate.
  virtual ImportSendResult SendSpread(const SpreadData &spread, bool located) = 0;
};

// The whole of what the import window asks.
class SpreadImportStation : public virtual SpreadImportAccounts,
                            public virtual SpreadImportPrompts,
                            public virtual SpreadImportGate,
                            public virtual SpreadImportSends {};

// The four roles as the import window keeps them, each asked apart.
struct SpreadImportRoles {
  SpreadImportAccounts &accounts;
  SpreadImportPrompts &prompts;
  SpreadImportGate &gate;
  SpreadImportSends &sends;
  static SpreadImportRoles Of(SpreadImportStation &station) { return {station, station, station, station}; }
};

class CImportOptionSpreads : public CSizingDialog {
public:
  enum : int {
    kIdd = 328,
    kList = 1256,
    kCount = 2629,
    kCountLabel = 1662,
    kImport = 1675,
    kSend = 1259,
    kBranch = 1133,
    kTif = 1431,
    kLocated = 3175,
    kGroup = 1665,
    kBranchLabel = 1666,
    kTifLabel = 1667,
  };
  static constexpr const char *kSection = "ImportSpreads";
  static constexpr const char *kFileFilter = "Excel Files (*.xls*)|*.xls*|All Files (*.*)|*.*||";
  static constexpr const char *kNotExcelText = "Please Import Spreads through Excel File format.";
  static constexpr const char *kNoExcelText = "Cannot initiate communication with Excel.  Import failed.";
  static constexpr const char *kBadRangeText = "The specified range is empty or invalid";
  static constexpr const char *kNoDefaultCustomerText =
      "You must have a Default Customer defined to Import without specifying Customer.";
  static constexpr const char *kGateText = "Tarv6 connection is down.  Spreads NOT SENT.";
  static constexpr const char *kSentText = "Spread orders sent.";

  CImportOptionSpreads(plat::WindowServices &services, SpreadImportRoles roles,
                       const WorkbookReader &reader = WorkbookReader());
  static const plat::DialogTemplate &Template();

  // The spreads of the list, in import order.
  const std::vector<SpreadData> &Spreads() const { return m_spreads; }
  // The list's rows as shown.
  CListCtrlEx &List() { return m_list; }

  void OnImport();
  void OnSend();
  void RefreshList();

protected:
  bool OnInitDialog() override;
  void OnCancel() override;

private:
  // Reads the range into the list; false when nothing was read.
  void ImportRange(const WorkbookSheet &sheet, const CellRange &range);
  void EnableButtons(bool enable);
  int Box(const std::string &text, uint32_t kind);
  // The send after the gate and the question: the rest of the list.
  void SendAll();

  SpreadImportRoles m_roles;
  WorkbookReader m_reader;
  CListCtrlEx m_list;
  CTIFComboBox m_tif;
  std::vector<SpreadData> m_spreads;
};

} // namespace qel
