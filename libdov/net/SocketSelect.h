#pragma once
// A TCP client connection without a window: one worker thread runs Poll,
// which waits on the socket with select, cuts the stream into messages of a
// 4-byte little-endian length and that many bytes, sends what is queued and
// reconnects by itself, rotating over up to three servers. The
// generation-6 publish/subscribe publisher derives from it. Every member is
// used only by the thread that runs Poll, except RequestStop.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/net/Sockets.h"

namespace dov {

// The cipher of an enciphered select-loop link (algorithm id 3 of the cipher
// toolbox in the station).
class CSocketSelectCipher {
public:
  virtual ~CSocketSelectCipher() = default;
  virtual bool Encrypt(const std::string &plain, std::string &cipher) = 0;
  virtual bool Decrypt(const std::string &cipher, std::string &plain) = 0;
};

class CSocketSelect {
public:
  enum State : int32_t {
    neverinit = 0,
    uninit = 1,
    waiting4getService = 2,
    waiting4connect = 4,
    connected = 5,
    closing = 6,
    closed = 7,
    inNeedOfConnectRetry = 8,
  };

  // A received length prefix above this closes the connection.
  static constexpr int32_t kMaxMessageLength = 16 * 1024 * 1024;
  // Bytes the send buffer may hold before the connection is given up.
  static constexpr size_t kDefaultSendBufferLimit = 64 * 1024 * 1024;

  CSocketSelect();
  virtual ~CSocketSelect();
  CSocketSelect(const CSocketSelect &) = delete;
  CSocketSelect &operator=(const CSocketSelect &) = delete;

  int ResolveHost(const char *primary, int port, const char *backup, const char *second_backup);
  void ConnectClient();
  // Runs passes until the stop flag is set.
  void Poll();
  // One pass of the loop; false once the stop flag has ended it.
  bool PollOnce();
  int SendData(const void *bytes, int length);
  int SendRaw(plat::Socket s, const void *bytes, int length);
  int FlushSendBuffer();
  void Close();
  void CloseForRetry();
  bool CreateSessionCipher(uint64_t key);
  void On_State_Change(int new_state);
  static const char *GetStateName(int state);

  // Any thread: ends Poll within about a pass.
  void RequestStop() { m_stop.store(true); }
  bool StopRequested() const { return m_stop.load(); }

  int GetState() const { return m_state; }
  plat::Socket GetSocket() const { return m_socket; }
  const std::string &GetCurrentServerName() const { return m_currentServerName; }
  bool IsEncrypted() const { return m_encrypted; }
  bool WouldBlock() const { return m_wouldBlock; }
  size_t SendBufferSize() const { return m_sendBuffer.size(); }

  // The select time-out of a pass (250 ms; tests shorten it).
  void SetSelectTimeoutMs(int ms) { m_selectTimeoutMs = ms; }
  void SetSendBufferLimit(size_t bytes) { m_sendBufferLimit = bytes; }
  // Seconds a lost connection waits before the next attempt (30).
  void SetRetryAfterSeconds(int seconds) { m_retryAfterSeconds = seconds; }

protected:
  virtual void OnTick() {}
  // Non-zero while the session has more to send.
  virtual int OnWritable() { return 0; }
  virtual void OnReceive(const char *bytes, int length) = 0;
  virtual void OnStateChange() {}
  virtual void OnSendComplete() {}
  // The cipher for a session key; none when it cannot be made.
  virtual std::unique_ptr<CSocketSelectCipher> MakeSessionCipher(uint32_t key_word_a, uint32_t key_word_b);

  void Tick();

private:
  void InitWinsock();
  bool ChooseServer(plat::SockAddrIn &address);
  void ReceiveMessages();
  bool CutMessages();
  void ResetAfterError();
  void CloseSocketHandle();
  void ClearBuffersAndCipherFlag();
  void DropConnection(int error_state);
  // Sets the state and makes sure the session hears of it once.
  void ChangeStateAndNotify(int new_state);
  int SendPending();
  int64_t Now() const;

  std::atomic<bool> m_stop{false};
  int32_t m_state = waiting4getService;
  plat::Socket m_socket = plat::kInvalidSocket;
  plat::SockAddrIn m_serverAddress;
  bool m_wouldBlock = false;
  uint32_t m_primaryAddress = 0;
  uint32_t m_backupAddress = 0;
  uint32_t m_secondBackupAddress = 0;
  bool m_backupResolved = false;
  bool m_secondBackupResolved = false;
  bool m_primaryResolved = false;
  uint32_t m_attemptCounter = 0;
  uint16_t m_port = 0;
  int64_t m_lastChange = 0;
  std::string m_sendBuffer;
  std::string m_receiveBuffer;
  std::string m_primaryName;
  std::string m_backupName;
  std::string m_secondBackupName;
  std::string m_currentServerName;
  size_t m_headerSize = 4;
  bool m_encrypted = false;
  std::unique_ptr<CSocketSelectCipher> m_cipher;
  int m_selectTimeoutMs = 250;
  int64_t m_retryAfterSeconds = 30;
  size_t m_sendBufferLimit = kDefaultSendBufferLimit;
  int m_lastWritableResult = 0;
  int64_t m_lastPassSecond = 0;
};

} // namespace dov
