#pragma once
// Client of the chat client's local rich-presence IPC: framed JSON over a Unix socket (a named pipe on
// Windows). Frames are a little-endian uint32 opcode, a uint32 length and that many bytes of JSON.
// The client runs on a thread of its own, so the game never waits on the peer: presence changes go into one
// locked pending record that the thread sends, and a peer that is absent or goes away is retried quietly.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

enum class IpcOpcode : std::uint32_t { HANDSHAKE = 0, FRAME = 1, CLOSE = 2, PING = 3, PONG = 4 };

struct IpcFrame {
  IpcOpcode opcode = IpcOpcode::FRAME;
  std::string payload;
};

// Frames longer than this are refused in both directions; real presence frames are a few hundred bytes.
constexpr std::size_t MAX_IPC_PAYLOAD = 64 * 1024;

std::string encodeIpcFrame(IpcOpcode opcode, const std::string& payload);

// One open connection to the peer.
class IpcPipe {
 public:
  virtual ~IpcPipe() = default;
  // Writes all bytes; false when the peer is gone (or does not read within a second).
  virtual bool write(const std::string& bytes) = 0;
  // Reads exactly size bytes. 1 done, 0 nothing arrived within timeoutMs, -1 closed or failed.
  // Once the first byte has arrived the rest is awaited for up to a second more.
  virtual int read(void* buffer, std::size_t size, int timeoutMs) = 0;
};

// The peer's endpoint names, in the order they are tried ("<runtime dir>/discord-ipc-0" … "-9" on POSIX,
// where the runtime dir is $XDG_RUNTIME_DIR, $TMPDIR, $TMP, $TEMP or /tmp). directory overrides the lookup.
std::vector<std::string> ipcEndpoints(const std::string& directory = "");
// Opens one endpoint; null when nothing listens there.
std::unique_ptr<IpcPipe> openIpcPipe(const std::string& endpoint);
long long currentProcessId();

// The status shown by the peer. Empty texts and zero timestamps are left out of the payload.
struct PresenceActivity {
  std::string details;
  std::optional<std::string> state;
  std::string largeImageKey;
  std::string largeImageText;
  std::optional<std::string> smallImageKey;
  std::int64_t startTimestamp = 0;  // seconds since 1970
  std::int64_t endTimestamp = 0;
};

// The SET_ACTIVITY command as sent in a FRAME.
std::string activityCommand(const PresenceActivity& activity, long long processId, const std::string& nonce);

class RichPresenceClient {
 public:
  struct Handlers {
    std::function<void()> onReady;
    std::function<void(int code, const std::string& message)> onError;
    std::function<void(int code, const std::string& message)> onDisconnected;
  };
  struct Options {
    std::string applicationId;
    std::string directory;  // where endpoints are looked for; empty = the usual runtime folder
    // How often the thread looks at the pending record and the peer's frames.
    std::chrono::milliseconds pollInterval{100};
    std::chrono::milliseconds minReconnectDelay{500};
    std::chrono::milliseconds maxReconnectDelay{30000};
    std::chrono::milliseconds handshakeTimeout{5000};
  };
  // Codes given to onDisconnected when the connection ends without a close frame from the peer.
  static constexpr int PIPE_CLOSED = 1;
  static constexpr int READ_CORRUPT = 2;

  RichPresenceClient(Options options, Handlers handlers);
  ~RichPresenceClient();  // stops the thread
  RichPresenceClient(const RichPresenceClient&) = delete;
  RichPresenceClient& operator=(const RichPresenceClient&) = delete;

  // Starts the connection thread; further calls while it runs do nothing.
  void start();
  // Closes the connection and ends the thread. Safe from any thread but the client thread itself.
  void stop();
  bool running() const { return running_; }
  bool connected() const { return connected_; }
  // Replaces the pending record; the thread sends the latest one once connected. Never waits on I/O.
  void setActivity(const PresenceActivity& activity);

 private:
  void run();
  bool handshake(IpcPipe& pipe);
  // Reads one frame; 1 read, 0 nothing within timeoutMs, -1 closed, -2 corrupt.
  int readFrame(IpcPipe& pipe, IpcFrame& frame, int timeoutMs);
  void pump(IpcPipe& pipe);
  bool waitForStop(std::chrono::milliseconds delay);

  Options options_;
  Handlers handlers_;
  std::thread thread_;
  std::atomic<bool> running_{false};
  std::atomic<bool> connected_{false};
  std::mutex mutex_;  // guards pending_ and stopRequested_
  std::condition_variable wake_;
  std::optional<PresenceActivity> pending_;
  bool stopRequested_ = false;
  std::uint64_t nonce_ = 0;
};

}  // namespace platform
