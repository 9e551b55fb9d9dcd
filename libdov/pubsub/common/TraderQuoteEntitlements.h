#pragma once
// The trader quote entitlement table a serving manager keeps: the entitlement
// letters of each trader under "branch\trader", as the quote server sends them
// to its distribution peers. The upstream session fills it; the downstream
// sessions read it, and the manager passes it on with its own publish step.
#include <string>
#include <string_view>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov {

class TraderQuoteEntitlmentMgrBase {
public:
  virtual ~TraderQuoteEntitlmentMgrBase() = default;

  KeyValueMap &TraderQuoteEntitlements() { return m_entitlements; }
  const KeyValueMap &TraderQuoteEntitlements() const { return m_entitlements; }
  size_t GetTraderQuoteEntitlementCount() const { return m_entitlements.size(); }
  // Replaces the table with the items of a "key|value;" text.
  void SetTraderQuoteEntitlements(std::string_view text) { ParseKeyValueList(text, m_entitlements); }
  std::string FormatTraderQuoteEntitlements() const { return FormatKeyValueList(m_entitlements); }
  std::string LookupTraderQuoteEntitlement(std::string_view branch, std::string_view user) const {
    return LookupQuoteEntitlement(m_entitlements, branch, user);
  }

  // Sends the table to whoever the owner passes it on to.
  virtual void PublishTraderQuoteEntitlements() = 0;

private:
  KeyValueMap m_entitlements;
};

} // namespace dov
