#pragma once
// Host name look-ups. The blocking form answers at once; the asynchronous
// form runs on a worker thread and posts (message, handle, result word) to a
// window of the installed loop when done, the error (kWsaHostNotFound...) in
// the high word of the result word. The answer is then taken with
// TakeHostLookupResult; a cancelled look-up posts nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace plat {

using LookupHandle = uint32_t; // 0 is none

struct HostEntry {
  std::string name;                // the official name
  std::vector<uint32_t> addresses; // IPv4, host order, in the resolver's order
};

// 0 or the Windows Sockets error. A dotted address answers as itself.
int GetHostByName(const std::string &name, HostEntry &out);

// Starts a look-up; 0 (with the error in WsaGetLastError) when it cannot
// start, e.g. without a loop or window.
LookupHandle AsyncGetHostByName(WindowId window, uint32_t message, const std::string &name);
// The reverse look-up of an address (host order): the answer's name.
LookupHandle AsyncGetHostByAddr(WindowId window, uint32_t message, uint32_t address);
// Moves a finished look-up's answer out; false when the handle is unknown,
// still running or failed (the error was in the posted word).
bool TakeHostLookupResult(LookupHandle handle, HostEntry &out);
// Stops a look-up from answering, or forgets an answer not taken. 0, or
// kSocketError with kWsaEInval for an unknown handle.
int CancelAsyncRequest(LookupHandle handle);

} // namespace plat
