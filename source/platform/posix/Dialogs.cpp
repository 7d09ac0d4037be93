#include <SDL.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "platform/Trace.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"

extern char** environ;

namespace platform {
namespace {

bool envSet(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] != '\0';
}

// A box or dialog needs a desktop to show on; headless runs must never wait for a click.
bool hasDisplay() {
  if (const char* headless = std::getenv("BREV_HEADLESS"); headless && std::string_view(headless) == "1") return false;
  return envSet("DISPLAY") || envSet("WAYLAND_DISPLAY");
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

// The proposed name becomes a safe file name: refused characters turn into "_".
std::string sanitisedName(const std::string& suggested) {
  std::string name = suggested;
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '/' || c == '\\' || c == ':') c = '_';
  }
  if (name.empty()) return "untitled";
  if (name == "." || name == "..") return std::string(name.size(), '_');
  return name;
}

// Runs the desktop's save dialog; the chosen path, or nothing when the user cancelled.
enum class Choice { Chosen, Cancelled, Failed };
Choice askWithZenity(const std::string& name, std::string& chosen) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return Choice::Failed;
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
    return Choice::Failed;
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
    return Choice::Chosen;
  }
  return code == 1 ? Choice::Cancelled : Choice::Failed;
}

}  // namespace

void showMessageBox(const std::string& title, const std::string& text) {
  if (hasDisplay() && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0) {
    return;
  }
  std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
}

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

SaveDialogResult saveFileDialog(const std::string& suggestedName, const std::string& data, std::string& chosenOrError) {
  const std::string name = sanitisedName(suggestedName);
  fs::Path target;
  if (hasDisplay() && onPath("zenity")) {
    std::string chosen;
    switch (askWithZenity(name, chosen)) {
      case Choice::Cancelled:
        chosenOrError.clear();
        return SaveDialogResult::Cancelled;
      case Choice::Chosen:
        target = chosen;
        break;
      case Choice::Failed:
        chosenOrError = "the save dialog failed";
        return SaveDialogResult::Failed;
    }
  } else {
    target = fs::currentDirectory() / name;
    FW_TRACE("No save dialog on this system; saving to ", target.string());
  }
  std::string error;
  // Kept as a backup: with no dialog nobody confirmed replacing an existing file.
  if (!fs::writeAtomic(target, data, fs::exists(target), error)) {
    chosenOrError = error;
    return SaveDialogResult::Failed;
  }
  chosenOrError = target.string();
  return SaveDialogResult::Saved;
}

}  // namespace platform
