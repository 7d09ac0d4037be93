#pragma once
// The rich-presence status shown by the chat client running beside the game. All calls return at once:
// the connection lives on a thread of its own (platform::RichPresenceClient).
#include <optional>
#include <string>

#include "platform/RichPresenceIpc.h"

class DiscordClient {
 public:
  // The application id the chat service knows the game by: a setting. Empty keeps presence off.
  static std::string clientID;
  // Where the peer's endpoints are looked for; empty means the usual runtime folder.
  static std::string ipcDirectory;

  // Starts the client thread once per process, and shuts it down when the game exits; later calls only
  // write the log line.
  static void initialize();
  // endTimestamp: the ms that remain, added to the start time when > 0.
  static void changePresence(const std::string& details, const std::optional<std::string>& state,
                             const std::optional<std::string>& smallImageKey = std::nullopt,
                             bool hasStartTimestamp = false, std::optional<double> endTimestamp = std::nullopt);
  static void shutdown();
  static bool isRunning();

  static void onReady();
  static void onError(int code, const std::string& message);
  static void onDisconnected(int code, const std::string& message);

  // The record changePresence sends when the clock reads nowMs (ms since 1970).
  static platform::PresenceActivity presenceRecord(const std::string& details, const std::optional<std::string>& state,
                                                   const std::optional<std::string>& smallImageKey,
                                                   bool hasStartTimestamp, std::optional<double> endTimestamp,
                                                   double nowMs);
};
