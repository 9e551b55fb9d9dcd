#pragma once
// The Windows Sockets vocabulary the station's socket code speaks: error
// codes with their Windows values, the event bits of async-select messages
// and the packing of the event word. POSIX errors are translated into these
// codes at the platform boundary so that every log line and every comparison
// above it reads as on Windows.
#include <cstdint>

namespace plat {

// Windows Sockets error codes.
enum : int {
  kWsaEIntr = 10004,
  kWsaEBadF = 10009,
  kWsaEAcces = 10013,
  kWsaEFault = 10014,
  kWsaEInval = 10022,
  kWsaEMFile = 10024,
  kWsaEWouldBlock = 10035,
  kWsaEInProgress = 10036,
  kWsaEAlready = 10037,
  kWsaENotSock = 10038,
  kWsaEDestAddrReq = 10039,
  kWsaEMsgSize = 10040,
  kWsaEProtoType = 10041,
  kWsaENoProtoOpt = 10042,
  kWsaEProtoNoSupport = 10043,
  kWsaESocktNoSupport = 10044,
  kWsaEOpNotSupp = 10045,
  kWsaEPfNoSupport = 10046,
  kWsaEAfNoSupport = 10047,
  kWsaEAddrInUse = 10048,
  kWsaEAddrNotAvail = 10049,
  kWsaENetDown = 10050,
  kWsaENetUnreach = 10051,
  kWsaENetReset = 10052,
  kWsaEConnAborted = 10053,
  kWsaEConnReset = 10054,
  kWsaENoBufs = 10055,
  kWsaEIsConn = 10056,
  kWsaENotConn = 10057,
  kWsaEShutdown = 10058,
  kWsaETooManyRefs = 10059,
  kWsaETimedOut = 10060,
  kWsaEConnRefused = 10061,
  kWsaELoop = 10062,
  kWsaENameTooLong = 10063,
  kWsaEHostDown = 10064,
  kWsaEHostUnreach = 10065,
  kWsaENotEmpty = 10066,
  kWsaEProcLim = 10067,
  kWsaEUsers = 10068,
  kWsaEDQuot = 10069,
  kWsaEStale = 10070,
  kWsaERemote = 10071,
  kWsaSysNotReady = 10091,
  kWsaVerNotSupported = 10092,
  kWsaNotInitialised = 10093,
  kWsaEDiscon = 10101,
  kWsaENoMore = 10102,
  kWsaECancelled = 10103,
  kWsaHostNotFound = 11001,
  kWsaTryAgain = 11002,
  kWsaNoRecovery = 11003,
  kWsaNoData = 11004,
};

// The result of a failed socket call, as on Windows.
constexpr int kSocketError = -1;

// Event bits of an async-select registration and of the low word of the
// event word posted with each socket message.
enum : uint32_t {
  kFdRead = 1,
  kFdWrite = 2,
  kFdOob = 4,
  kFdAccept = 8,
  kFdConnect = 16,
  kFdClose = 32,
};
constexpr uint32_t kFdAllEvents = kFdRead | kFdWrite | kFdOob | kFdAccept | kFdConnect | kFdClose;

// The event word: event in the low 16 bits, error in the high 16 bits.
constexpr intptr_t MakeSelectReply(uint32_t event, int error) {
  return static_cast<intptr_t>(((static_cast<uint32_t>(error) & 0xFFFF) << 16) | (event & 0xFFFF));
}
constexpr uint32_t SelectEvent(intptr_t word) { return static_cast<uint32_t>(word) & 0xFFFF; }
constexpr int SelectError(intptr_t word) { return static_cast<int>((static_cast<uint32_t>(word) >> 16) & 0xFFFF); }

// The Windows Sockets code of a POSIX errno value; 0 stays 0 and a value
// without a counterpart becomes kWsaEInval.
int WsaErrorFromErrno(int err);
// The Windows Sockets code of a getaddrinfo result (EAI_*); 0 stays 0.
int WsaErrorFromAddrInfo(int eai, int err);

// The error of the last failed socket call on this thread.
int WsaGetLastError();
void WsaSetLastError(int error);

} // namespace plat
