#pragma once
// Process, user and computer facts, the version record of the program, the
// debugger output and the beep. Tests replace the facts through
// platform/core/testing/ScopedProcessFacts.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace plat {

// Full path of the running program.
std::string GetModuleFileName();

std::string GetComputerName();
std::string GetUserName();

uint32_t GetCurrentThreadId();
uint32_t GetCurrentProcessId();

// The program's version record (the product's name and version texts).
struct VersionInfo {
  std::string product_name;
  std::string product_version;
  std::string file_version;
  std::string file_description;
  std::string comments;
};
const VersionInfo &GetVersionInfo();
void SetVersionInfo(const VersionInfo &info);

// The debugger output: nothing is shown unless a sink is set (tests) or the
// environment names a file in QEL_DEBUG_OUTPUT.
void OutputDebugString(std::string_view text);
void SetDebugOutputSink(std::function<void(std::string_view)> sink);

// Beep kinds as the Windows MessageBeep knows them.
enum : uint32_t { kBeepOk = 0, kBeepError = 0x10, kBeepQuestion = 0x20, kBeepWarning = 0x30, kBeepInformation = 0x40 };
void MessageBeep(uint32_t kind);
void SetBeepSink(std::function<void(uint32_t)> sink);

// Random bytes from the operating system's generator; false when it fails
// (callers must not fall back to a weak generator).
bool GetRandomBytes(void *buffer, size_t count);

} // namespace plat
