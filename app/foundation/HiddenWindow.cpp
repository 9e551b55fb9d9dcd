#include "app/foundation/HiddenWindow.h"

#include <cstdio>

#include "libdov/log/BugOut.h"

namespace {

// Built once per run from the first window's name and procedure; later
// windows share it whatever their own names are.
std::string g_class_name;

std::string Base32(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 32]);
    value /= 32;
  } while (value != 0);
  return digits;
}

}  // namespace

std::string GetMyWindowClassName() { return g_class_name; }

void ResetMyWindowClassForTests() { g_class_name.clear(); }

std::string MakeMyWindowName(const std::string& name, const void* owner) {
  const auto low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner));
  return name + "_WindowName-" + Base32(low);
}

int CreateMyWindow(const std::string& name, void* owner, MyWindowProc proc, plat::WindowId* window) {
  if (window) *window = 0;
  if (!window || !proc) {
    BugOutLog(1, "QelUtil", __LINE__, "CreateMyWindow() RegisterClass rc=%d error='%s'", -1,
              "no window procedure or no place for the window");
    return -1;
  }
  if (g_class_name.empty()) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%s_WindowClass_%p", name.c_str(), reinterpret_cast<void*>(proc));
    g_class_name = buffer;
  }
  plat::MessageLoop* loop = plat::GetLoop();
  if (!loop) {
    BugOutLog(1, "QelUtil", __LINE__, "CreateMyWindow() CreateWindow error='%s'", "no message loop");
    return -1;
  }
  const plat::WindowId id = loop->CreateWindow(
      [owner, proc](plat::WindowId w, uint32_t message, plat::WParam wparam, plat::LParam lparam) {
        return proc(owner, w, message, wparam, lparam);
      },
      MakeMyWindowName(name, owner));
  if (id == 0) {
    BugOutLog(1, "QelUtil", __LINE__, "CreateMyWindow() CreateWindow error='%s'", "the loop refused the window");
    return -1;
  }
  *window = id;
  return 0;
}
