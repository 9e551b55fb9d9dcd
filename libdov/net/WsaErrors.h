#pragma once
// Short names of Windows Sockets errors for the socket classes' log lines.

namespace dov {

// "WOULDBLOCK" for 10035, "HOST_NOT_FOUND" for 11001...; any other code gives
// "Error %d" in a per-thread buffer that the next call overwrites.
const char *GetWsaErrorName(int code);

// The name of the Windows Sockets constant without its "WSA" prefix
// ("EWOULDBLOCK", "_E_NO_MORE", "SYSNOTREADY"), "OK" for 0, "ProgramCheck"
// for 1 and "UNDEFINED ERROR" for anything else. The asynchronous session
// socket logs with these.
const char *GetWsaConstantName(int code);

} // namespace dov
