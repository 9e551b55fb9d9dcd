#pragma once
// The frame-window socket: a TCP client that reports its events, service
// look-ups and host look-ups to the CSockFrame window through messages 0x533,
// 0x534 and 0x535. Kept for the frame's routing; the router sessions use
// their own transport.
#include <cstdint>
#include <string>

#include "platform/loop/MessageLoop.h"
#include "platform/net/HostLookup.h"
#include "platform/net/Sockets.h"

namespace dov {

class CSockFrame;

class LSock {
public:
  enum State : int {
    kNeverInitialized = 1,
    kUninit = 2,
    kSocketCreated = 3,
    kListening = 4,
    kWaitingForGetService = 5,
    kWaitingForGetHost = 6,
    kWaitingForConnect = 7,
    kConnected = 8,
    kClosing = 9,
    kClosed = 10,
    kConnectRetryPending = 11,
    kDead = 12,
    kDeadProxy = 13,
  };

  LSock() = default;
  virtual ~LSock();
  LSock(const LSock &) = delete;
  LSock &operator=(const LSock &) = delete;

  // The frame whose window receives this socket's messages (not owned; it
  // outlives the socket).
  void SetFrame(CSockFrame *frame);
  void SetPort(uint16_t port) { m_port = port; }
  void SetState(int state) { m_state = state; }
  // Starts the look-up of the host; the frame routes the answer to OnLGetHost.
  int GetHost(const std::string &host_name);

  void ConnectClient();
  // 1 when the handle was this object's look-up, else 0.
  int OnLGetHost(plat::WParam handle, plat::LParam result_word);
  // 0 after a handler ran; 1 for another socket or an unknown event.
  int OnLSocket(plat::WParam socket, plat::LParam event_word);
  // The state in words; "Connected to %15s (%d) " shows the address and port.
  void GetStateText(std::string &out) const;

  int GetState() const { return m_state; }
  plat::Socket GetSocket() const { return m_socket; }
  uint32_t GetAddress() const { return m_address; }
  uint16_t GetPort() const { return m_port; }
  void SetAddress(uint32_t address) { m_address = address; }

  // Virtual operations in the frame's order of use.
  virtual void Close();
  virtual void OnTimerHook() {}
  virtual void OnLGetService(plat::WParam, plat::LParam) {}
  virtual void OnStateChanged() {}
  virtual void OnRead(int) {}
  virtual void OnWrite(int) {}
  virtual void OnOob(int) {}
  virtual void OnAccept(int) {}
  virtual void OnConnect(int error);
  virtual void OnClose(int error);

protected:
  CSockFrame *m_frame = nullptr;
  plat::WindowId m_window = 0;
  plat::Socket m_socket = plat::kInvalidSocket;
  int m_state = kNeverInitialized;
  uint32_t m_address = 0;
  uint16_t m_port = 0;
  plat::LookupHandle m_hostLookup = 0;
  std::string m_hostName;
};

} // namespace dov
