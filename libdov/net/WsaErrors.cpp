/*
 * Turns Windows Sockets error numbers into names for log lines, from one table that both public
 * functions search through FindConstant. GetWsaErrorName gives the shortened spelling and prints
 * unnamed codes as numbers, while GetWsaConstantName keeps the full spelling and gives one fixed
 * text for unnamed codes. They accept different ranges, so an entry in the table is not
 * necessarily reported by both.
 */
#include "libdov/net/WsaErrors.h"

#include <cstdio>

namespace dov {

namespace {

struct WsaName {
  int code;
  const char *constant; // without "WSA"
};

// Each entry up to 10071 must begin with "E", because GetWsaErrorName skips the first character of
// those names.
constexpr WsaName kNames[] = {
    {10004, "EINTR"},
    {10009, "EBADF"},
    {10013, "EACCES"},
    {10014, "EFAULT"},
    {10022, "EINVAL"},
    {10024, "EMFILE"},
    {10035, "EWOULDBLOCK"},
    {10036, "EINPROGRESS"},
    {10037, "EALREADY"},
    {10038, "ENOTSOCK"},
    {10039, "EDESTADDRREQ"},
    {10040, "EMSGSIZE"},
    {10041, "EPROTOTYPE"},
    {10042, "ENOPROTOOPT"},
    {10043, "EPROTONOSUPPORT"},
    {10044, "ESOCKTNOSUPPORT"},
    {10045, "EOPNOTSUPP"},
    {10046, "EPFNOSUPPORT"},
    {10047, "EAFNOSUPPORT"},
    {10048, "EADDRINUSE"},
    {10049, "EADDRNOTAVAIL"},
    {10050, "ENETDOWN"},
    {10051, "ENETUNREACH"},
    {10052, "ENETRESET"},
    {10053, "ECONNABORTED"},
    {10054, "ECONNRESET"},
    {10055, "ENOBUFS"},
    {10056, "EISCONN"},
    {10057, "ENOTCONN"},
    {10058, "ESHUTDOWN"},
    {10059, "ETOOMANYREFS"},
    {10060, "ETIMEDOUT"},
    {10061, "ECONNREFUSED"},
    {10062, "ELOOP"},
    {10063, "ENAMETOOLONG"},
    {10064, "EHOSTDOWN"},
    {10065, "EHOSTUNREACH"},
    {10066, "ENOTEMPTY"},
    {10067, "EPROCLIM"},
    {10068, "EUSERS"},
    {10069, "EDQUOT"},
    {10070, "ESTALE"},
    {10071, "EREMOTE"},
    {10091, "SYSNOTREADY"},
    {10092, "VERNOTSUPPORTED"},
    {10093, "NOTINITIALISED"},
    {10101, "EDISCON"},
    {10102, "ENOMORE"},
    {10103, "ECANCELLED"},
    {10104, "EINVALIDPROCTABLE"},
    {10105, "EINVALIDPROVIDER"},
    {10106, "EPROVIDERFAILEDINIT"},
    {10107, "SYSCALLFAILURE"},
    {10108, "SERVICE_NOT_FOUND"},
    {10109, "TYPE_NOT_FOUND"},
    {10110, "_E_NO_MORE"},
    {10111, "_E_CANCELLED"},
    {10112, "EREFUSED"},
    {11001, "HOST_NOT_FOUND"},
    {11002, "TRY_AGAIN"},
    {11003, "NO_RECOVERY"},
    {11004, "NO_DATA"},
};

const char *FindConstant(int code) {
  for (const WsaName &n : kNames) {
    if (n.code == code)
      return n.constant;
  }
  return nullptr;
}

} // namespace

const char *GetWsaErrorName(int code) {
  // A code needs both a range and an entry: 10101 is in the table but outside the ranges, and
  // 10034 is inside a range but has no entry, so both come out as numbers.
  const bool known =
      (code >= 10004 && code <= 10071) || (code >= 10091 && code <= 10093) || (code >= 11001 && code <= 11004);
  const char *constant = known ? FindConstant(code) : nullptr;
  if (constant) {
    // The short form drops the "E" that follows "WSA" in the error names.
    return code <= 10071 ? constant + 1 : constant;
  }
  thread_local char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Error %d", code);
  return buffer;
}

const char *GetWsaConstantName(int code) {
  if (code == 0)
    return "OK";
  if (code == 1)
    return "ProgramCheck";
  // Must come before the look-up, since the table does hold 11001 to 11004 for the other function.
  if (code >= 11001)
    return "UNDEFINED ERROR";
  const char *constant = FindConstant(code);
  return constant ? constant : "UNDEFINED ERROR";
}

} // namespace dov
