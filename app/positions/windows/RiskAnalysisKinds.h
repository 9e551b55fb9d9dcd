#pragma once
// The risk-analysis window kinds: the QEL window (CPMAReportWnd) and the
// Tarv6 window (CPMAReportTarv6Wnd), each a new window on the desktop every
// time. RiskAnalysisChoose runs the customer chooser first (the document's
// "QEL Risk Analysis..." and "Tarv6 Risk Analysis..."); RiskAnalysisEntries
// (or a text, split at blanks) gives the accounts and groups of a QEL
// window, a text the account of a Tarv6 window. A QEL window answers its
// CPMAReport *.
#include <string>
#include <variant>
#include <vector>

#include "app/foundation/WindowKind.h"

namespace qel {

class CPMAReport;
class WindowKinds;

struct RiskAnalysisChoose {};

// Accounts, and groups as "GROUP-" and the name, in the order they are
// added.
struct RiskAnalysisEntries {
  std::vector<std::string> entries;
};

inline constexpr WindowKind<std::variant<std::string, RiskAnalysisChoose, RiskAnalysisEntries>, CPMAReport *>
    kRiskAnalysisKind{"RiskAnalysis"};
inline constexpr WindowKind<std::variant<std::string, RiskAnalysisChoose>> kTarv6RiskAnalysisKind{"Tarv6RiskAnalysis"};

inline constexpr int kCmdQelRiskAnalysis = 21026;
inline constexpr int kCmdTarv6RiskAnalysis = 21101;

void RegisterRiskAnalysisWindows(WindowKinds &kinds);

} // namespace qel
