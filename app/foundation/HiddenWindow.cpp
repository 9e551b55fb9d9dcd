#include "app/foundation/HiddenWindow.h"

#include <cstdio>

#include "libdov/log/BugOut.h"

namespace qel {

namespace {

std::string Base32(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 32]);
    value /= 32;
  } while (value != 0);
  return digits;
}

} // namespace

// Later windows share the first name whatever their own names are.
void MyWindowClass::Register(const std::string &windowName, MyWindowProc proc) {
  if (!m_name.empty())
    return;
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%s_WindowClass_%p", windowName.c_str(), reinterpret_cast<void *>(proc));
  m_name = buffer;
}

std::string MakeMyWindowName(const std::string &name, const void *owner) {
  const auto low = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(owner));
  return name + "_WindowName-" + Base32(low);
}

int CreateMyWindow(MyWindowClass &windowClass, const std::string &name, void *owner, MyWindowProc proc,
                   plat::WindowId *window) {
  if (window)
    *window = 0;
  if (!window || !proc) {
    BugOutLog(1, "QelUtil", __LINE__, "CreateMyWindow() RegisterClass rc=%d error='%s'", -1,
              "no window procedure or no place for the window");
    return -1;
  }
  windowClass.Register(name, proc);
  plat::MessageLoop *loop = plat::GetLoop();
  if (!loop) {
    BugOutLog(1, "QelUtil", __LINE__, "CreateMyWindow() CreateWindow error='%s'", "no message loop");
    return -1;
  }
  const plat::WindowId id =
      loop->CreateWindow([owner, proc](plat::WindowId w, uint32_t message, plat::WParam wparam,
                                       plat::LParam lparam) { return proc(owner, w, message, wparam, lparam); },
                         MakeMyWindowName(name, owner));
  if (id == 0) {
    BugOutLog(1, "QelUtil", __LINE__, "CreateMyWindow() CreateWindow error='%s'", "the loop refused the window");
    return -1;
  }
  *window = id;
  return 0;
}

} // namespace qel
