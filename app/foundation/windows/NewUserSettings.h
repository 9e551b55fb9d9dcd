#pragma once
// The first-run dialog: branch, the three order-router machines and the
// market data the station is to receive; and the box that tells the user
// which program version the broker requires.
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

// Where the market-data choices go: the document keeps the flags and writes
// each under its key (section "Rir", the five books "PointNClick"). Without
// a document the keys are written directly.
class QuoteDisplayFlagsSink {
public:
  virtual ~QuoteDisplayFlagsSink() = default;
  virtual void SetShowFlag(const std::string &section, const std::string &key, bool on) = 0;
};

class CNewUserSettings : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 445,
    kBranch = 1133,
    kPrimary = 3776,
    kBackup = 3777,
    kTertiary = 3778,
    kPrimarySite = 3772,
    kBackupSite = 3773,
    kTertiarySite = 3774,
    kLevel1Us = 3781,
    kLevel1Otc = 3016,
    kLevel1Canada = 3882,
    kLevel1Foreign = 3787,
    kLevel2 = 3782,
    kArcaBook = 3615,
    kNasdaqBook = 2360,
    kTorontoBook = 2321,
    kMexicoBook = 3466,
    kOtcBook = 3617,
    kOptionQuotes = 3783,
    kFxQuotes = 1494,
    kCboeIndex = 3767,
    kNasdaqIndex = 3918,
    kIexTops = 3473,
    kNyseOpenBook = 1872,
    kBatsUsBook = 3817,
    kBatsEuropeBook = 3467,
  };

  CNewUserSettings(plat::WindowServices &services, QuoteDisplayFlagsSink *sink = nullptr);
  static const plat::DialogTemplate &Template();

  static std::string GetRouterSiteName(const std::string &machine);
  bool ValidateEntries();
  bool agreed() const { return m_agreed; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnRouterMachineChanged(int combo);
  // The agreement question for a box the user just ticked; false when the
  // user declined (the box is cleared again).
  bool AgreementRule(int box);
  void DependentBook(int book, int level1, const char *question);
  bool Checked(int id) const { return Surface().GetCheck(id) == plat::kBstChecked; }

  QuoteDisplayFlagsSink *m_sink;
  bool m_agreed = false;
};

class CQelUpgradeRequired : public plat::CDialogModel {
public:
  enum : int { kIdd = 443, kVersion = 1845, kLink = 3769 };

  CQelUpgradeRequired(plat::WindowServices &services, std::string minimum_version);
  static const plat::DialogTemplate &Template();
  // Enter and Escape do nothing here: only the button or the link acts.
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

protected:
  bool OnInitDialog() override;

private:
  std::string m_minimumVersion;
};

} // namespace qel
