#pragma once
// Values that belong to a deployment, not to the program: the firm's
// order-router host names, the host labels of its sites, the upgrade page
// and the support mailbox. They are settings of section "Deployment", empty
// by default; the loopback address is the demonstration host of New York.
#include <string>
#include <vector>

namespace qel {

// The order-router host names offered by the connection set-up.
std::vector<std::string> GetRouterHostNames();
// "New York", "Chicago", "London" or empty: the site whose label list has a
// label the machine name contains (case-sensitive; lists tried in that order).
std::string GetRouterSiteName(const std::string &machine);
std::string GetUpgradeAddress();
std::string GetSupportMailbox();

// Splits a "|"-separated list; empty pieces are dropped.
std::vector<std::string> SplitBars(const std::string &text);
// Without leading and trailing white space.
std::string TrimWhite(const std::string &text);

} // namespace qel
