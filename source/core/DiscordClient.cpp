/*
 * Keeps at most one rich-presence connection and feeds it status records. initialize creates and
 * starts the client, changePresence builds a record from the wall clock and hands it over, and
 * shutdown takes the client away and stops it. The connection pointer is shared with handlers that
 * run on the client's own thread, so each access takes clientMutex. Records offered while no
 * client exists are dropped, not queued.
 */
#include "core/DiscordClient.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>

#include "core/BuildSettings.h"
#include "framework/G.h"
#include "framework/Trace.h"

std::string DiscordClient::clientID = buildsettings::PRESENCE_CLIENT_ID;
std::string DiscordClient::ipcDirectory;

namespace {

std::mutex clientMutex;
std::unique_ptr<platform::RichPresenceClient> client;  // guarded by clientMutex
// Only compared by address, never dereferenced.
const fw::Game* exitListenerGame = nullptr;            // the game whose exit shuts the client down

// Seconds, cut towards zero; values that are not finite count as none.
std::int64_t toSeconds(double ms) {
  if (!std::isfinite(ms)) return 0;
  const double seconds = std::trunc(ms / 1000.0);
  // int64_t ends near 9.22e18 and casting a double beyond its range is undefined, so the bound
  // sits just inside it.
  if (seconds >= 9.2e18 || seconds <= -9.2e18) return 0;
  return static_cast<std::int64_t>(seconds);
}

double nowMs() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace

void DiscordClient::initialize() {
  {
    std::lock_guard lock(clientMutex);
    // shutdown leaves client null, so an initialize after it builds a new connection.
    if (!client) {
      FW_TRACE("Discord Client starting...");
      platform::RichPresenceClient::Options options;
      options.applicationId = clientID;
      options.directory = ipcDirectory;
      platform::RichPresenceClient::Handlers handlers{&DiscordClient::onReady, &DiscordClient::onError,
                                                      &DiscordClient::onDisconnected};
      client = std::make_unique<platform::RichPresenceClient>(options, handlers);
      // The lock is still held here, so an onReady arriving on the client thread waits in
      // changePresence until this block ends.
      client->start();
      FW_TRACE("Discord Client started.");
    }
    // One exit listener per game object, however often the title screen starts the client.
    if (fw::G::game && fw::G::game != exitListenerGame) {
      exitListenerGame = fw::G::game;
      fw::G::game->onExit(&DiscordClient::shutdown);
    }
  }
  FW_TRACE("Discord Client initialized");
}

platform::PresenceActivity DiscordClient::presenceRecord(const std::string& details,
                                                         const std::optional<std::string>& state,
                                                         const std::optional<std::string>& smallImageKey,
                                                         bool hasStartTimestamp, std::optional<double> endTimestamp,
                                                         double now) {
  const double start = hasStartTimestamp ? now : 0;
  double end = endTimestamp.value_or(0);
  // Turns the remaining time into a moment on the clock. With a start of 1700000000500 and 90000
  // left, end becomes 1700000090500, and the record holds 1700000000 and 1700000090 seconds. A NaN
  // fails this test and an infinity stays infinite; toSeconds makes both 0.
  if (end > 0) end = start + end;
  platform::PresenceActivity record;
  record.details = details;
  record.state = state;
  record.largeImageKey = "icon";
  record.largeImageText = "bopple";
  record.smallImageKey = smallImageKey;
  record.startTimestamp = toSeconds(start);
  record.endTimestamp = toSeconds(end);
  return record;
}

void DiscordClient::changePresence(const std::string& details, const std::optional<std::string>& state,
                                   const std::optional<std::string>& smallImageKey, bool hasStartTimestamp,
                                   std::optional<double> endTimestamp) {
  // Built before locking, so the mutex is held only for the handover.
  const auto record = presenceRecord(details, state, smallImageKey, hasStartTimestamp, endTimestamp, nowMs());
  std::lock_guard lock(clientMutex);
  // Before initialize (or after shutdown) there is no connection to hand the record to.
  if (client) client->setActivity(record);
}

void DiscordClient::shutdown() {
  std::unique_ptr<platform::RichPresenceClient> stopping;
  {
    std::lock_guard lock(clientMutex);
    // The move leaves client null while the lock is held: from here on changePresence drops its
    // records, and a second shutdown finds nothing to stop.
    stopping = std::move(client);
  }
  // Joined outside the lock: the client thread's handlers may be taking it to send a record.
  if (stopping) stopping->stop();
}

bool DiscordClient::isRunning() {
  std::lock_guard lock(clientMutex);
  return client && client->running();
}

// Goes through changePresence, which locks clientMutex. std::mutex is not recursive, so this must
// not run on a thread that already holds it.
void DiscordClient::onReady() { changePresence("In the Menus", std::nullopt); }

void DiscordClient::onError(int code, const std::string& message) { FW_TRACE("Error! ", code, " : ", message); }

void DiscordClient::onDisconnected(int code, const std::string& message) {
  FW_TRACE("Disconnected! ", code, " : ", message);
}
