#pragma once
// Settings of the publish/subscribe sessions that the servers and stations of
// one installation must agree on, or that decide who may log on. Each is read
// when it is used; a missing value takes the default below. The scramblers'
// start words (Security / AccessScramblerStart, Tarv4ScramblerStart) are key
// words: they are read with the others in libdov/settings/SessionKeys.h.
//   PubSub / ReservedUserName1, ReservedUserName2
//                                     reserved logon names (empty: nobody); only
//                                     a reserved name whose password verifies
//                                     gets the access data, and the second one
//                                     is also exempt from the subscription limit
//   PubSub / SessionRecordExemptIds   user ids whose sessions leave no record,
//                                     separated by ","
//   PubSub / AllowQsspVersion1Logon   1 lets a client fall back to the
//                                     unencrypted logon; default 0
// Generation 4 (option, future and currency quotes):
//   PubSub / Tarv4DistributionUserId  the logon name of downstream distribution
//                                     servers (empty: nobody); only this name,
//                                     with a password that verifies, gets the
//                                     access list and the entitlements
//   PubSub / Tarv4ReportExemptIds     user ids whose sessions leave no report,
//                                     separated by ","
//   PubSub / Tarv4RelayDisabled       1: nothing is relayed upstream and the
//                                     manager never routes feeds; default 0
//   PubSub / Tarv4FeedCheck           1: every 15 seconds ordinary clients are
//                                     dropped while no feed is up; default 0
#include <cstdint>
#include <string>
#include <vector>

#include "libdov/settings/SessionKeys.h"

namespace dov {

inline constexpr char kPubSubSection[] = "PubSub";
inline constexpr char kReservedUserName1Key[] = "ReservedUserName1";
inline constexpr char kReservedUserName2Key[] = "ReservedUserName2";
inline constexpr char kSessionRecordExemptIdsKey[] = "SessionRecordExemptIds";
inline constexpr char kDefaultSessionRecordExemptIds[] = "QS3DistributionS,QEL2000,QELCHART";
inline constexpr char kAllowQsspVersion1LogonKey[] = "AllowQsspVersion1Logon";

inline constexpr char kTarv4DistributionUserIdKey[] = "Tarv4DistributionUserId";
inline constexpr char kTarv4ReportExemptIdsKey[] = "Tarv4ReportExemptIds";
inline constexpr char kDefaultTarv4ReportExemptIds[] = "VU4VezivavavazuV,LSR7639,QELCHART";
inline constexpr char kTarv4RelayDisabledKey[] = "Tarv4RelayDisabled";
inline constexpr char kTarv4FeedCheckKey[] = "Tarv4FeedCheck";

std::string GetReservedUserName(int which); // 1 or 2; at most 16 characters
std::vector<std::string> GetSessionRecordExemptIds();
bool AllowQsspVersion1Logon();
std::string GetTarv4DistributionUserId(); // at most 16 characters
std::vector<std::string> GetTarv4ReportExemptIds();
bool IsTarv4RelayDisabled();
bool IsTarv4FeedCheckOn();

} // namespace dov
