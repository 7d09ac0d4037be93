// The dialogs' system calls on a POSIX desktop: zenity for the save dialog, xdg-open for addresses.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Trace.h"
#include "platform/os/DialogCalls.h"

extern char** environ;

namespace platform {
namespace {

bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] != '\0';
}

// Starts the program found on PATH with exactly these arguments; no shell sees them.
bool spawn(const std::vector<std::string>& args, pid_t& pid, posix_spawn_file_actions_t* actions) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return ::posix_spawnp(&pid, argv[0], actions, nullptr, argv.data(), environ) == 0;
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::string_view rest(path);
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view dir = rest.substr(0, colon);
    const std::string candidate = std::string(dir.empty() ? "." : dir) + "/" + program;
    if (::access(candidate.c_str(), X_OK) == 0) return true;
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return false;
}

int waitForExit(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the desktop's save dialog; the chosen path, or nothing when the user cancelled.
os::SaveChoice askWithZenity(const std::string& name, fs::Path& chosen) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return os::SaveChoice::Failed;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  pid_t pid = 0;
  const bool started =
      spawn({"zenity", "--file-selection", "--save", "--confirm-overwrite", "--title=Save", "--filename=" + name}, pid,
            &actions);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (!started) {
    ::close(pipeFds[0]);
    return os::SaveChoice::Failed;
  }
  std::string output;
  char buffer[512];
  for (;;) {
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipeFds[0]);
  const int code = waitForExit(pid);
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
  if (code == 0 && !output.empty()) {
    chosen = output;
    return os::SaveChoice::Chosen;
  }
  return code == 1 ? os::SaveChoice::Cancelled : os::SaveChoice::Failed;
}

}  // namespace

bool openUrl(const std::string& url) {
  if (url.empty()) return false;
  pid_t pid = 0;
  if (!spawn({"xdg-open", url}, pid, nullptr)) {
    FW_TRACE("Cannot start xdg-open for ", url);
    return false;
  }
  // The opener may stay until the browser closes; reap it off the main thread so it leaves no zombie.
  std::thread([pid] { waitForExit(pid); }).detach();
  return true;
}

namespace os {

bool desktopPresent() { return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY"); }

SaveChoice askWhereToSave(const std::string& name, fs::Path& chosen) {
  if (!onPath("zenity")) return SaveChoice::Unavailable;
  return askWithZenity(name, chosen);
}

}  // namespace os

}  // namespace platform
