/*
 * Encodes and decodes length-prefixed JSON frames and keeps one connection to the peer going from
 * a background thread. That thread loops in run(): it opens an endpoint, does the handshake, stays
 * in pump() until the connection ends, then waits and tries again. Callers reach it through
 * pending_ and stopRequested_, both used under mutex_, while the pipe is a local of run() that no
 * other thread touches. Handlers are called on that thread with mutex_ released, so a handler may
 * call setActivity().
 */
#include "platform/RichPresenceIpc.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace platform {
namespace {

using Json = nlohmann::json;

// Shifting out the low byte first fixes the byte order whatever the host's is: 0x0102 becomes 02
// 01 00 00.
void putUint32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t getUint32(const unsigned char* bytes) {
  // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
         static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// The code and message of a peer's close or error payload; the peer's texts are shown as they come.
std::pair<int, std::string> codeAndMessage(const Json& data) {
  int code = 0;
  std::string message;
  if (data.is_object()) {
    // A missing field or one of another type leaves its default, so a payload that is no object
    // yields {0, ""}.
    if (auto it = data.find("code"); it != data.end() && it->is_number_integer()) code = it->get<int>();
    if (auto it = data.find("message"); it != data.end() && it->is_string()) message = it->get<std::string>();
  }
  return {code, message};
}

// Bad JSON gives nlohmann's "discarded" value, not an exception; is_object() is false for it,
// which is the test callers rely on.
Json parseOrNull(const std::string& text) { return Json::parse(text, nullptr, /*allow_exceptions=*/false); }

}  // namespace

std::string encodeIpcFrame(IpcOpcode opcode, const std::string& payload) {
  std::string out;
  out.reserve(8 + payload.size());
  putUint32(out, static_cast<std::uint32_t>(opcode));
  putUint32(out, static_cast<std::uint32_t>(payload.size()));
  out += payload;
  return out;
}

std::string activityCommand(const PresenceActivity& activity, long long processId, const std::string& nonce) {
  Json record = Json::object();
  if (activity.state && !activity.state->empty()) record["state"] = *activity.state;
  if (!activity.details.empty()) record["details"] = activity.details;
  if (activity.startTimestamp != 0 || activity.endTimestamp != 0) {
    Json timestamps = Json::object();
    if (activity.startTimestamp != 0) timestamps["start"] = activity.startTimestamp;
    if (activity.endTimestamp != 0) timestamps["end"] = activity.endTimestamp;
    record["timestamps"] = timestamps;
  }
  // Filled first and attached only if something went in, so a record without images has no
  // "assets" key at all.
  Json assets = Json::object();
  if (!activity.largeImageKey.empty()) assets["large_image"] = activity.largeImageKey;
  if (!activity.largeImageText.empty()) assets["large_text"] = activity.largeImageText;
  if (activity.smallImageKey && !activity.smallImageKey->empty()) assets["small_image"] = *activity.smallImageKey;
  if (!assets.empty()) record["assets"] = assets;
  record["instance"] = false;
  Json command = {{"cmd", "SET_ACTIVITY"}, {"args", {{"pid", processId}, {"activity", record}}}, {"nonce", nonce}};
  // Replace invalid UTF-8 instead of throwing: texts come from charts and settings.
  return command.dump(-1, ' ', false, Json::error_handler_t::replace);
}

RichPresenceClient::RichPresenceClient(Options options, Handlers handlers)
    : options_(std::move(options)), handlers_(std::move(handlers)) {}

RichPresenceClient::~RichPresenceClient() { stop(); }

void RichPresenceClient::start() {
  std::lock_guard lock(mutex_);
  if (running_) return;
  // Reset before the thread exists, or a restart after stop() would end at once. pending_ is kept,
  // so a record set before start() is still sent.
  stopRequested_ = false;
  running_ = true;
  thread_ = std::thread([this] { run(); });
}

void RichPresenceClient::stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stopRequested_ = true;
  }
  // The lock must be released by now: the thread takes mutex_ to see the flag, and joining while
  // holding it would deadlock. running_ is cleared only after the join, so start() cannot assign
  // over a joinable thread.
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
  running_ = false;
  connected_ = false;
}

void RichPresenceClient::setActivity(const PresenceActivity& activity) {
  {
    std::lock_guard lock(mutex_);
    pending_ = activity;
  }
  wake_.notify_all();
}

bool RichPresenceClient::waitForStop(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // The predicate looks only at stopRequested_, so the notify from setActivity() does not cut a
  // reconnect delay short. A stop requested before the wait returns true at once.
  return wake_.wait_for(lock, delay, [this] { return stopRequested_; });
}

int RichPresenceClient::readFrame(IpcPipe& pipe, IpcFrame& frame, int timeoutMs) {
  unsigned char header[8];
  const int got = pipe.read(header, sizeof header, timeoutMs);
  if (got <= 0) return got;
  const std::uint32_t opcode = getUint32(header);
  const std::uint32_t length = getUint32(header + 4);
  // Checked before the payload is allocated, so a corrupt length cannot ask for up to 4 GiB. The
  // position of the next frame is unknown after this, so both callers give up the connection.
  if (opcode > static_cast<std::uint32_t>(IpcOpcode::PONG) || length > MAX_IPC_PAYLOAD) return -2;
  frame.opcode = static_cast<IpcOpcode>(opcode);
  frame.payload.assign(length, '\0');
  // A time-out counts as closed here too: the header is already consumed, and a retry would read
  // payload bytes as the next header.
  if (length > 0 && pipe.read(frame.payload.data(), length, 1000) != 1) return -1;
  return 1;
}

bool RichPresenceClient::handshake(IpcPipe& pipe) {
  const Json hello = {{"v", 1}, {"client_id", options_.applicationId}};
  if (!pipe.write(encodeIpcFrame(IpcOpcode::HANDSHAKE, hello.dump()))) return false;
  const auto deadline = std::chrono::steady_clock::now() + options_.handshakeTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    {
      std::lock_guard lock(mutex_);
      if (stopRequested_) return false;
    }
    IpcFrame frame;
    const int got = readFrame(pipe, frame, static_cast<int>(options_.pollInterval.count()));
    // Quiet polls only loop back to the stop flag and the deadline, so a stop is noticed within
    // about one pollInterval.
    if (got == 0) continue;
    if (got < 0) return false;
    const Json data = parseOrNull(frame.payload);
    if (frame.opcode == IpcOpcode::CLOSE) {
      const auto [code, message] = codeAndMessage(data);
      // Reported even though onReady was never called for this connection; the other handshake
      // failures are silent.
      if (handlers_.onDisconnected) handlers_.onDisconnected(code, message);
      return false;
    }
    if (frame.opcode == IpcOpcode::PING) {
      if (!pipe.write(encodeIpcFrame(IpcOpcode::PONG, frame.payload))) return false;
      continue;
    }
    if (frame.opcode == IpcOpcode::FRAME && data.is_object() && data.value("cmd", "") == "DISPATCH" &&
        data.value("evt", "") == "READY")
      return true;
  }
  return false;
}

void RichPresenceClient::pump(IpcPipe& pipe) {
  for (;;) {
    std::optional<PresenceActivity> toSend;
    {
      std::lock_guard lock(mutex_);
      if (stopRequested_) return;
      // Takes the record and leaves pending_ empty in one step, so each is taken once and the pipe
      // is written without the lock. Several setActivity() calls between two passes collapse into
      // the last.
      toSend.swap(pending_);
    }
    if (toSend) {
      const std::string command = activityCommand(*toSend, currentProcessId(), std::to_string(++nonce_));
      // A record too long for one frame is dropped; the peer would refuse it anyway.
      if (command.size() <= MAX_IPC_PAYLOAD && !pipe.write(encodeIpcFrame(IpcOpcode::FRAME, command))) {
        if (handlers_.onDisconnected) handlers_.onDisconnected(PIPE_CLOSED, "Pipe closed");
        return;
      }
    }
    IpcFrame frame;
    // This wait paces the loop: with the default interval a new record goes out after about 100 ms
    // at the latest while the peer is silent.
    const int got = readFrame(pipe, frame, static_cast<int>(options_.pollInterval.count()));
    if (got == 0) continue;
    if (got < 0) {
      if (handlers_.onDisconnected)
        handlers_.onDisconnected(got == -2 ? READ_CORRUPT : PIPE_CLOSED, got == -2 ? "Bad frame" : "Pipe closed");
      return;
    }
    switch (frame.opcode) {
      case IpcOpcode::PING:
        if (!pipe.write(encodeIpcFrame(IpcOpcode::PONG, frame.payload))) {
          if (handlers_.onDisconnected) handlers_.onDisconnected(PIPE_CLOSED, "Pipe closed");
          return;
        }
        break;
      case IpcOpcode::CLOSE: {
        const auto [code, message] = codeAndMessage(parseOrNull(frame.payload));
        if (handlers_.onDisconnected) handlers_.onDisconnected(code, message);
        return;
      }
      case IpcOpcode::FRAME: {
        const Json data = parseOrNull(frame.payload);
        if (data.is_object() && data.value("evt", "") == "ERROR") {
          // An error without "data" passes a null value and is reported as code 0 with an empty
          // message. The connection stays open.
          const auto [code, message] = codeAndMessage(data.contains("data") ? data["data"] : Json());
          if (handlers_.onError) handlers_.onError(code, message);
        }
        break;
      }
      default:
        break;
    }
  }
}

void RichPresenceClient::run() {
  auto delay = options_.minReconnectDelay;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopRequested_) break;
    }
    std::unique_ptr<IpcPipe> pipe;
    // Without an application id no endpoint is opened, and the loop just keeps backing off until
    // stop().
    if (!options_.applicationId.empty()) {
      for (const std::string& endpoint : ipcEndpoints(options_.directory)) {
        // The first endpoint that opens is the only one used in this round, even if its handshake
        // then fails.
        if ((pipe = openIpcPipe(endpoint))) break;
      }
    }
    if (pipe && handshake(*pipe)) {
      delay = options_.minReconnectDelay;
      // Set before onReady, so the handler already sees connected() as true.
      connected_ = true;
      if (handlers_.onReady) handlers_.onReady();
      pump(*pipe);
      connected_ = false;
      // Closes the connection before the wait rather than holding it open through the delay.
      pipe.reset();
      if (waitForStop(delay)) break;
      continue;
    }
    pipe.reset();
    if (waitForStop(delay)) break;
    // With the defaults, failed rounds wait 500, 1000, 2000, 4000, 8000, 16000 and then 30000 ms;
    // a completed handshake starts again at 500.
    delay = std::min(delay * 2, options_.maxReconnectDelay);
  }
}

}  // namespace platform
