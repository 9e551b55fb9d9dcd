#pragma once
// The risk-analysis window kinds: "RiskAnalysis" (CPMAReportWnd) and
// "Tarv6RiskAnalysis" (CPMAReportTarv6Wnd), each a new window on the desktop
// every time. A RiskAnalysisChoose input runs the customer chooser first (the
// document's "QEL Risk Analysis..." and "Tarv6 Risk Analysis..."); a
// RiskAnalysisEntries input (or the argument, split at blanks) gives the
// accounts and groups of a QEL window, the argument the account of a Tarv6
// window. A QEL window's result carries its CPMAReport *.
#include <string>
#include <vector>

namespace qel {

class WindowKinds;

inline constexpr char kRiskAnalysisKind[] = "RiskAnalysis";
inline constexpr char kTarv6RiskAnalysisKind[] = "Tarv6RiskAnalysis";

struct RiskAnalysisChoose {};

// Accounts, and groups as "GROUP-" and the name, in the order they are
// added.
struct RiskAnalysisEntries {
  std::vector<std::string> entries;
};

inline constexpr int kCmdQelRiskAnalysis = 21026;
inline constexpr int kCmdTarv6RiskAnalysis = 21101;

void RegisterRiskAnalysisWindows(WindowKinds &kinds);

} // namespace qel
