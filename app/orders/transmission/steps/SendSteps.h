#pragma once
// The send path's own steps, one class each (each Run in its own file). The
// table in OrderTransmission.cpp runs them, with the steps the limit,
// permission and credit code provides (CheckSteps), in a fixed order.
#include <cstdint>

#include "app/orders/transmission/SendContext.h"

namespace qel {

class OrderTransmission;
struct TransmissionSettings;

// A price text that is no number and an order without a quantity never
// reach the checks that read them leniently.
class OrderNumbersStep final : public SendStep {
public:
  explicit OrderNumbersStep(UserNotices &notices) : m_notices(notices) {}
  const char *Name() const override { return "order numbers"; }
  SendVerdict Run(SendContext &context) override;

private:
  UserNotices &m_notices;
};

// Recent symbols only, and the prohibited patterns of the settings and
// the router.
class RestrictedSymbolStep final : public SendStep {
public:
  RestrictedSymbolStep(const TransmissionSettings &settings, const TradingPermissions &permissions,
                       UserNotices &notices, SendPathLinks &links, const SenderIdentity &identity)
      : m_settings(settings), m_permissions(permissions), m_notices(notices), m_links(links), m_identity(identity) {}
  const char *Name() const override { return "restricted symbol"; }
  SendVerdict Run(SendContext &context) override;

private:
  bool IsRestricted(const SendContext &context) const;

  const TransmissionSettings &m_settings;
  const TradingPermissions &m_permissions;
  UserNotices &m_notices;
  SendPathLinks &m_links;
  const SenderIdentity &m_identity;
};

// The trader's and the account's option permissions (not at the desks).
class OptionRulesStep final : public SendStep {
public:
  OptionRulesStep(const TradingPermissions &permissions, UserNotices &notices)
      : m_permissions(permissions), m_notices(notices) {}
  const char *Name() const override { return "option rules"; }
  SendVerdict Run(SendContext &context) override;

private:
  const TradingPermissions &m_permissions;
  UserNotices &m_notices;
};

// An OTC-restricted stock: refused, or asked at the desks.
class OtcRestrictionStep final : public SendStep {
public:
  OtcRestrictionStep(SendPathLinks &links, UserNotices &notices, const SenderIdentity &identity)
      : m_links(links), m_notices(notices), m_identity(identity) {}
  const char *Name() const override { return "OTC restriction"; }
  SendVerdict Run(SendContext &context) override;

private:
  SendPathLinks &m_links;
  UserNotices &m_notices;
  const SenderIdentity &m_identity;
};

// No GTC after the close, changes included.
class GtcAfterCloseStep final : public SendStep {
public:
  explicit GtcAfterCloseStep(UserNotices &notices) : m_notices(notices) {}
  const char *Name() const override { return "GTC after the close"; }
  SendVerdict Run(SendContext &context) override;

private:
  UserNotices &m_notices;
};

// No GTC master orders.
class GtcMasterStep final : public SendStep {
public:
  explicit GtcMasterStep(UserNotices &notices) : m_notices(notices) {}
  const char *Name() const override { return "GTC master"; }
  SendVerdict Run(SendContext &context) override;

private:
  UserNotices &m_notices;
};

// The router's branch, customer and symbol restriction rules.
class RestrictionRulesStep final : public SendStep {
public:
  RestrictionRulesStep(const TradingPermissions &permissions, UserNotices &notices, SendPathLinks &links,
                       const SenderIdentity &identity)
      : m_permissions(permissions), m_notices(notices), m_links(links), m_identity(identity) {}
  const char *Name() const override { return "restriction rules"; }
  SendVerdict Run(SendContext &context) override;

private:
  const TradingPermissions &m_permissions;
  UserNotices &m_notices;
  SendPathLinks &m_links;
  const SenderIdentity &m_identity;
};

// No order entry for an execution-only branch.
class ExecutionOnlyStep final : public SendStep {
public:
  ExecutionOnlyStep(const TradingPermissions &permissions, UserNotices &notices, const SenderIdentity &identity)
      : m_permissions(permissions), m_notices(notices), m_identity(identity) {}
  const char *Name() const override { return "execution-only branch"; }
  SendVerdict Run(SendContext &context) override;

private:
  const TradingPermissions &m_permissions;
  UserNotices &m_notices;
  const SenderIdentity &m_identity;
};

// A limit price far from the quote is asked about (or refused).
class PriceFilterStep final : public SendStep {
public:
  PriceFilterStep(const TransmissionSettings &settings, const MoneyFacts &money, SendPathLinks &links,
                  UserNotices &notices, const SenderIdentity &identity)
      : m_settings(settings), m_money(money), m_links(links), m_notices(notices), m_identity(identity) {}
  const char *Name() const override { return "price filter"; }
  SendVerdict Run(SendContext &context) override;

private:
  bool Filter(SendContext &context, const SecurityFacts &security);

  const TransmissionSettings &m_settings;
  const MoneyFacts &m_money;
  SendPathLinks &m_links;
  UserNotices &m_notices;
  const SenderIdentity &m_identity;
};

// The route's queue ("CMS" follows the default stock destination).
class DestinationStep final : public SendStep {
public:
  explicit DestinationStep(const OrderTransmission &transmission) : m_transmission(transmission) {}
  const char *Name() const override { return "destination"; }
  SendVerdict Run(SendContext &context) override;

private:
  const OrderTransmission &m_transmission;
};

// A symbol with a foreign suffix goes only to the routes that take it.
class ForeignSuffixStep final : public SendStep {
public:
  ForeignSuffixStep(const TransmissionSettings &settings, const RouteFacts &routes, UserNotices &notices)
      : m_settings(settings), m_routes(routes), m_notices(notices) {}
  const char *Name() const override { return "foreign suffix"; }
  SendVerdict Run(SendContext &context) override;

private:
  const TransmissionSettings &m_settings;
  const RouteFacts &m_routes;
  UserNotices &m_notices;
};

// A foreign ordinary quoted in dollars is asked about until the trader
// says not to ask again (remembered in the settings).
class ForeignOrdinaryStep final : public SendStep {
public:
  ForeignOrdinaryStep(TransmissionSettings &settings, SendPathLinks &links) : m_settings(settings), m_links(links) {}
  const char *Name() const override { return "foreign ordinary"; }
  SendVerdict Run(SendContext &context) override;

private:
  TransmissionSettings &m_settings;
  SendPathLinks &m_links;
};

// Nothing leaves while the credit-limit server is down.
class CreditServerStep final : public SendStep {
public:
  explicit CreditServerStep(CreditServerState &server) : m_server(server) {}
  const char *Name() const override { return "credit-limit server"; }
  SendVerdict Run(SendContext &context) override;

private:
  CreditServerState &m_server;
};

// A stock order of a QV branch over a tenth of the average daily volume.
class AverageDailyVolumeStep final : public SendStep {
public:
  explicit AverageDailyVolumeStep(UserNotices &notices) : m_notices(notices) {}
  const char *Name() const override { return "average daily volume"; }
  SendVerdict Run(SendContext &context) override;

private:
  UserNotices &m_notices;
};

// The last step: the rate limit, the symbolic route, the message text and
// the router session. It keeps the time of the last send and the rate
// window.
class RouterSendStep final : public SendStep {
public:
  RouterSendStep(OrderTransmission &transmission, SendPathLinks &links, UserNotices &notices)
      : m_transmission(transmission), m_links(links), m_notices(notices) {}
  const char *Name() const override { return "send"; }
  SendVerdict Run(SendContext &context) override;

  // New York time (100-ns units) of the last order sent; 0 before one. The
  // router's door keeps the stamps.
  int64_t LastSendTime() const;
  size_t SendTimeCount() const;

private:
  OrderTransmission &m_transmission;
  SendPathLinks &m_links;
  UserNotices &m_notices;
};

} // namespace qel
