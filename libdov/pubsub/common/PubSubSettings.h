#pragma once
// Settings of the publish/subscribe sessions that the servers and stations of
// one installation must agree on, or that decide who may log on. Each is read
// when it is used; a missing value takes the default below.
//   Security / AccessScramblerStart   start word of the access-data scrambler
//                                     (hexadecimal "0x..." or decimal); every
//                                     station and server of a tree must share it
//   PubSub / ReservedUserName1, ReservedUserName2
//                                     reserved logon names (empty: nobody); only
//                                     a reserved name whose password verifies
//                                     gets the access data, and the second one
//                                     is also exempt from the subscription limit
//   PubSub / SessionRecordExemptIds   user ids whose sessions leave no record,
//                                     separated by ","
//   PubSub / AllowQsspVersion1Logon   1 lets a client fall back to the
//                                     unencrypted logon; default 0
#include <cstdint>
#include <string>
#include <vector>

namespace dov {

inline constexpr char kPubSubSection[] = "PubSub";
inline constexpr char kAccessScramblerStartKey[] = "AccessScramblerStart";
inline constexpr uint32_t kDefaultAccessScramblerStart = 0x9E3779B9u;
inline constexpr char kReservedUserName1Key[] = "ReservedUserName1";
inline constexpr char kReservedUserName2Key[] = "ReservedUserName2";
inline constexpr char kSessionRecordExemptIdsKey[] = "SessionRecordExemptIds";
inline constexpr char kDefaultSessionRecordExemptIds[] = "QS3DistributionS,QEL2000,QELCHART";
inline constexpr char kAllowQsspVersion1LogonKey[] = "AllowQsspVersion1Logon";

uint32_t GetAccessScramblerStart();
std::string GetReservedUserName(int which); // 1 or 2; at most 16 characters
std::vector<std::string> GetSessionRecordExemptIds();
bool AllowQsspVersion1Logon();

} // namespace dov
