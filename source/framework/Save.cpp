#include "framework/Save.h"

#include <optional>

#include "framework/Notice.h"
#include "framework/Trace.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace fw {
namespace {

std::optional<std::filesystem::path> rootOverride;

std::string serialise(const Value& data) {
  // Invalid UTF-8 in a text field must not make the whole slot unsavable.
  return data.dump(2, ' ', false, Value::error_handler_t::replace) + "\n";
}

// The fields of a slot's text, or nullopt when it is not a JSON object.
std::optional<Value> parseSlot(const std::string& text) {
  try {
    Value parsed = Value::parse(text);
    if (parsed.is_object()) return parsed;
  } catch (const Value::exception&) {
  }
  return std::nullopt;
}

// Renames file to "<name>.corrupt-<ms>" (or "-2", "-3" … when taken); nullopt, with error, when it cannot.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file, std::string& error) {
  const std::string stem = file.filename().string() + ".corrupt-" + std::to_string(platform::unixTimeMs());
  for (int n = 1; n < 100; ++n) {
    std::filesystem::path aside = file.parent_path() / (n == 1 ? stem : stem + "-" + std::to_string(n));
    if (platform::fs::exists(aside)) continue;
    if (!platform::fs::rename(file, aside, error)) return std::nullopt;
    return aside;
  }
  error = "no free name to move it to";
  return std::nullopt;
}

}  // namespace

void Save::setRoot(const std::filesystem::path& root) { rootOverride = root; }

std::filesystem::path Save::root() { return rootOverride ? *rootOverride : platform::fs::userDataDirectory(); }

void Save::unbind() {
  bound_ = false;
  writable_ = false;
  name_.clear();
  file_.clear();
  written_.clear();
  data = Value::object();
}

bool Save::bind(const std::string& name, const std::string& path) {
  std::filesystem::path folder = root();
  bool safe = platform::fs::isSafeName(name);
  if (!path.empty()) {
    // A path may nest folders ("company/game"), each a safe name.
    std::size_t start = 0;
    while (safe && start <= path.size()) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      std::string part = path.substr(start, end - start);
      safe = platform::fs::isSafeName(part);
      folder /= part;
      start = end + 1;
    }
  }
  if (!safe) {
    FW_TRACE("error: save slot refused: ", name, " at ", path);
    unbind();
    return false;
  }
  // Binding the slot that is already bound keeps what is in memory, flushed or not (the chart editor
  // binds again after start-up filled in unflushed defaults).
  if (bound_ && file_ == folder / (name + ".sav")) return true;
  unbind();
  lastError_.clear();
  name_ = name;
  file_ = folder / (name + ".sav");
  bound_ = true;
  writable_ = true;
  // A writer killed mid-flush leaves its temporary copy and backup link behind; the slot itself is whole.
  if (const int removed = platform::fs::removeStaleTemporaries(file_); removed > 0) {
    FW_TRACE("Removed ", removed, " temporary files of unfinished save writes beside ", file_.string());
  }

  if (!platform::fs::exists(file_)) return true;
  std::optional<std::string> text = platform::fs::readFile(file_);
  if (text) {
    if (std::optional<Value> parsed = parseSlot(*text)) {
      data = std::move(*parsed);
      // Compared with what flush would write, so a file in another layout is not rewritten unchanged.
      written_ = serialise(data);
      return true;
    }
  }

  // Unreadable: keep the bytes for the player, and never write over them.
  std::string error = text ? "" : "cannot read it";
  const std::optional<std::filesystem::path> aside = text ? moveAside(file_, error) : std::nullopt;
  if (aside) {
    lastError_ = "Save slot unreadable, moved to: " + aside->string();
  } else {
    // It stays where it is, so this slot must not replace it.
    writable_ = false;
    lastError_ = "Save slot unreadable, left in place: " + file_.string() + " (" + error + ")";
  }
  restoreBackup();
  Notice::show(lastError_);
  return true;
}

void Save::restoreBackup() {
  std::filesystem::path backup = file_;
  backup += ".bak";
  if (!platform::fs::exists(backup)) return;
  const std::optional<std::string> text = platform::fs::readFile(backup);
  if (std::optional<Value> parsed = text ? parseSlot(*text) : std::nullopt) {
    // The slot as it was one flush earlier. Nothing was written from it yet, so the first flush writes it.
    data = std::move(*parsed);
    written_.clear();
    lastError_ += "; loaded its backup " + backup.string();
    return;
  }
  // A damaged backup is kept aside too: the next flush would otherwise replace it with a slot of defaults.
  std::string error;
  if (const std::optional<std::filesystem::path> aside = text ? moveAside(backup, error) : std::nullopt) {
    lastError_ += "; its backup is unreadable too, moved to: " + aside->string();
  } else {
    writable_ = false;
    lastError_ += "; its backup is unreadable too, left in place: " + backup.string();
  }
}

bool Save::flush() {
  if (!bound_) return false;
  if (!writable_) {
    FW_TRACE("error: save slot not written, its file could not be moved aside: ", file_.string());
    return false;
  }
  if (!data.is_object()) {
    FW_TRACE("error: save slot not written, its data is not an object: ", file_.string());
    return false;
  }
  std::string text = serialise(data);
  if (text == written_) return true;
  std::string error;
  if (!platform::fs::createDirectories(file_.parent_path(), error) ||
      !platform::fs::writeAtomic(file_, text, true, error)) {
    FW_TRACE("error: save slot not written: ", file_.string(), ": ", error);
    return false;
  }
  written_ = std::move(text);
  return true;
}

bool Save::erase() {
  if (!bound_) return false;
  data = Value::object();
  written_.clear();
  if (!writable_) return false;
  return !platform::fs::exists(file_) || platform::fs::remove(file_);
}

void Save::close() {
  flush();
  unbind();
}

}  // namespace fw
