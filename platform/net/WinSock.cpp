/*
 * Translates POSIX socket and resolver errors into Windows Sockets codes and keeps one last-error
 * value per thread. The two translators are pure functions: the resolver one hands over to the
 * errno one when the resolver reports a system error. Neither stores its result, so a caller that
 * wants it back from WsaGetLastError must pass it to WsaSetLastError.
 */
#include "platform/net/WinSock.h"

#include <cerrno>
#include <netdb.h>

namespace plat {

namespace {
// Starts at 0 in each new thread, so one thread's failure is not seen by another.
thread_local int t_last_error = 0;
}

int WsaErrorFromErrno(int err) {
  switch (err) {
  case 0:
    return 0;
  case EINTR:
    return kWsaEIntr;
  // A bad descriptor gives the same code as a descriptor that is no socket.
  case EBADF:
    return kWsaENotSock;
  case EACCES:
  case EPERM:
    return kWsaEAcces;
  case EFAULT:
    return kWsaEFault;
  case EINVAL:
    return kWsaEInval;
  case EMFILE:
  case ENFILE:
    return kWsaEMFile;
#if EAGAIN != EWOULDBLOCK
  // Where both names have one value, as on Linux, a second case label would not compile.
  case EAGAIN:
#endif
  case EWOULDBLOCK:
    return kWsaEWouldBlock;
  case EINPROGRESS:
    return kWsaEWouldBlock; // a non-blocking connect under way
  case EALREADY:
    return kWsaEAlready;
  case ENOTSOCK:
    return kWsaENotSock;
  case EDESTADDRREQ:
    return kWsaEDestAddrReq;
  case EMSGSIZE:
    return kWsaEMsgSize;
  case EPROTOTYPE:
    return kWsaEProtoType;
  case ENOPROTOOPT:
    return kWsaENoProtoOpt;
  case EPROTONOSUPPORT:
    return kWsaEProtoNoSupport;
  case ESOCKTNOSUPPORT:
    return kWsaESocktNoSupport;
  case EOPNOTSUPP:
    return kWsaEOpNotSupp;
  case EPFNOSUPPORT:
    return kWsaEPfNoSupport;
  case EAFNOSUPPORT:
    return kWsaEAfNoSupport;
  case EADDRINUSE:
    return kWsaEAddrInUse;
  case EADDRNOTAVAIL:
    return kWsaEAddrNotAvail;
  case ENETDOWN:
    return kWsaENetDown;
  case ENETUNREACH:
    return kWsaENetUnreach;
  case ENETRESET:
    return kWsaENetReset;
  case ECONNABORTED:
    return kWsaEConnAborted;
  case ECONNRESET:
  case EPIPE:
    return kWsaEConnReset;
  case ENOBUFS:
  case ENOMEM:
    return kWsaENoBufs;
  case EISCONN:
    return kWsaEIsConn;
  case ENOTCONN:
    return kWsaENotConn;
  case ESHUTDOWN:
    return kWsaEShutdown;
  case ETOOMANYREFS:
    return kWsaETooManyRefs;
  case ETIMEDOUT:
    return kWsaETimedOut;
  case ECONNREFUSED:
    return kWsaEConnRefused;
  case ELOOP:
    return kWsaELoop;
  case ENAMETOOLONG:
    return kWsaENameTooLong;
  case EHOSTDOWN:
    return kWsaEHostDown;
  case EHOSTUNREACH:
    return kWsaEHostUnreach;
  case ENOTEMPTY:
    return kWsaENotEmpty;
  case EUSERS:
    return kWsaEUsers;
  case EDQUOT:
    return kWsaEDQuot;
  case ESTALE:
    return kWsaEStale;
  case EREMOTE:
    return kWsaERemote;
  case ECANCELED:
    return kWsaECancelled;
  // A non-zero fallback keeps an unlisted errno from reading as success.
  default:
    return kWsaEInval;
  }
}

// err is the errno saved from the failed lookup and is read only for EAI_SYSTEM.
int WsaErrorFromAddrInfo(int eai, int err) {
  switch (eai) {
  case 0:
    return 0;
  case EAI_NONAME:
    return kWsaHostNotFound;
#ifdef EAI_NODATA
  case EAI_NODATA:
    return kWsaNoData;
#endif
#ifdef EAI_ADDRFAMILY
  case EAI_ADDRFAMILY:
    return kWsaNoData;
#endif
  case EAI_AGAIN:
    return kWsaTryAgain;
  case EAI_FAIL:
    return kWsaNoRecovery;
  case EAI_MEMORY:
    return kWsaENoBufs;
  case EAI_SYSTEM:
    // With err 0 the errno table would answer 0, which means success, so kWsaNoRecovery stands in;
    // ECONNREFUSED gives 10061.
    return err ? WsaErrorFromErrno(err) : kWsaNoRecovery;
  default:
    return kWsaNoRecovery;
  }
}

int WsaGetLastError() { return t_last_error; }
void WsaSetLastError(int error) { t_last_error = error; }

} // namespace plat
