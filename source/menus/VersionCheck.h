#pragma once
// The version check run when the title screen is confirmed: one blocking HTTPS GET of the published
// version file, a comparison with the engine's version, and the switch to the main menu in every outcome.
#include <string>

#include "core/BuildSettings.h"
#include "platform/Http.h"

class VersionCheck {
 public:
  // Settings. The raw-file host that publishes the version file ("host" or "host:port"), from the build;
  // empty skips the request, which then counts as failed.
  static inline std::string host = buildsettings::VERSION_HOST;
  static inline std::string path = "/BrevDev/Brev-Engine/master/version.downloadMe";
  // Certificates verified against the system's roots, 5 s for the whole request, a 64 KiB body cap.
  static inline platform::https::Options options;

  // The version and change text of a version file: before the first ";", and from the first "-" on.
  struct Parsed {
    std::string version;
    std::string changes;
  };
  static Parsed parse(const std::string& body);
  // Whether that version calls for the update notice (a substring test against the engine's version).
  static bool isOutdated(const std::string& version);

  // Runs the request on the calling thread, then exactly one of the handlers.
  static void run();
  static void onData(const std::string& body);
  static void onError(const std::string& message);
};
