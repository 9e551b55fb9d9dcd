/*
 * Turns a request for a risk-analysis window into the names it covers and opens the window on
 * them. A choose request runs CRACustSelect modally first, while a text or a list of entries is
 * used without any dialog. Both openers need a RiskAnalysisView in the context and hand it to the
 * chooser as well as to the window. RegisterRiskAnalysisWindows ties each opener to its kind and
 * declares that need.
 */
#include "app/positions/windows/RiskAnalysisKinds.h"

#include "app/foundation/TextUtil.h"
#include "app/positions/windows/PMAReportTarv6Wnd.h"
#include "app/positions/windows/PMAReportWnd.h"
#include "app/positions/windows/RACustSelect.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The code stays 0 when no chooser ran and is otherwise the dialog's result. A cancelled chooser
// answers opened with its code and no report, so the caller can tell it from a failure.
WindowAnswer<CPMAReport *>
OpenQelRiskAnalysisKind(WindowContext &context,
                        const std::variant<std::string, RiskAnalysisChoose, RiskAnalysisEntries> &request) {
  RiskAnalysisView *view = context.Find<RiskAnalysisView>();
  if (!view)
    return {};
  std::vector<std::string> entries;
  int code = 0;
  if (std::holds_alternative<RiskAnalysisChoose>(request)) {
    CRACustSelect chooser(context.services, *view, false);
    code = chooser.DoModal();
    if (code != plat::kIdOk)
      return {.opened = true, .code = code, .output = {}};
    // Undoes the chooser's joining: "AB GROUP-XYZ" becomes two entries, the group still with its
    // prefix.
    entries = SplitText(TrimmedCopy(chooser.GetSelection()), " ", true);
  } else if (const RiskAnalysisEntries *given = std::get_if<RiskAnalysisEntries>(&request)) {
    entries = given->entries;
  } else {
    entries = SplitText(TrimmedCopy(std::get<std::string>(request)), " ", true);
  }
  // An empty text or list ends here as not opened, because its code is 0.
  if (entries.empty())
    return {.opened = code != 0, .code = code, .output = {}};
  CPMAReportWnd *window = CPMAReportWnd::Open(context.services, *view, entries);
  if (!window)
    return {};
  return {.opened = true, .code = code, .output = &window->Report()};
}

// A text request goes to the window as given, neither trimmed nor stripped of a group prefix, and
// may be empty. The steps on the account below apply to a chosen name.
WindowAnswer<> OpenTarv6RiskAnalysisKind(WindowContext &context,
                                         const std::variant<std::string, RiskAnalysisChoose> &request) {
  RiskAnalysisView *view = context.Find<RiskAnalysisView>();
  if (!view)
    return {};
  const std::string *text = std::get_if<std::string>(&request);
  std::string account = text ? *text : std::string();
  int code = 0;
  if (std::holds_alternative<RiskAnalysisChoose>(request)) {
    CRACustSelect chooser(context.services, *view, true);
    code = chooser.DoModal();
    if (code != plat::kIdOk)
      return {.opened = true, .code = code, .output = {}};
    account = TrimmedCopy(chooser.GetSelection());
    if (account.find(' ') != std::string::npos) {
      context.services.prompt().MessageBox(context.owner, "Please select only one customer", "",
                                           plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      return {.opened = true, .code = code, .output = {}};
    }
    // The Tarv6 window gets the bare group name: "GROUP-XYZ" becomes "XYZ".
    if (account.rfind(CRACustSelect::kGroupPrefix, 0) == 0)
      account.erase(0, std::string(CRACustSelect::kGroupPrefix).size());
  }
  CPMAReportTarv6Wnd *window = CPMAReportTarv6Wnd::Open(context.services, *view, account);
  // Unlike the QEL opener, a window that failed to open still reports the chooser's code.
  return {.opened = window != nullptr, .code = code, .output = {}};
}

} // namespace

void RegisterRiskAnalysisWindows(WindowKinds &kinds) {
  kinds.Add(kRiskAnalysisKind, {.open = &OpenQelRiskAnalysisKind, .needs = NeedsViews<RiskAnalysisView>()});
  kinds.Add(kTarv6RiskAnalysisKind, {.open = &OpenTarv6RiskAnalysisKind, .needs = NeedsViews<RiskAnalysisView>()});
}

} // namespace qel
