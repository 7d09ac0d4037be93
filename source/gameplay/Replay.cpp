/*
 * Converts play records to and from JSON, names and writes their files, and loads them back.
 * Writing goes from toJson through fileName to a free name in the target folder. Loading goes the
 * other way: LoadFromJSON checks the file name, reads and parses the text, and lets fromJson judge
 * the record before it replaces the one held. Problems are reported through strings, an empty path
 * or the valid flag, so a caller has to look at those results.
 */
#include "gameplay/Replay.h"

#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>

#include "framework/Trace.h"
#include "platform/Clock.h"
#include "platform/Files.h"

namespace fs = platform::fs;

fw::Value ReplayData::toJson() const {
  fw::Value json = fw::Value::object();
  json["songName"] = songName;
  json["songDiff"] = songDiff;
  json["noteSpeed"] = noteSpeed;
  json["isDownscroll"] = isDownscroll;
  json["songNotes"] = songNotes;
  json["timestamp"] = timestamp;
  json["replayGameVer"] = replayGameVer;
  return json;
}

ReplayData ReplayData::fromJson(const fw::Value& json, std::string* invalid) {
  ReplayData record;
  // Keeps the first reason only, and does not stop the reading: after a bad song name the other
  // keys are still filled in. The caller's string must start empty, or no reason is stored.
  auto refuse = [&](const std::string& why) {
    if (invalid && invalid->empty()) *invalid = why;
  };
  if (!json.is_object()) {
    refuse("not an object");
    return record;
  }
  auto member = [&](const char* key) -> const fw::Value* {
    auto it = json.find(key);
    return it == json.end() ? nullptr : &*it;
  };

  const fw::Value* name = member("songName");
  if (name && name->is_string() && fs::isSafeName(name->get<std::string>())) {
    record.songName = name->get<std::string>();
  } else {
    refuse("no safe song name");
  }
  // A missing difficulty is refused like a bad one, and the record then keeps its default of 1.
  // The floor test lets 2.0 through and refuses 1.5, so the conversion to int below loses nothing.
  const fw::Value* diff = member("songDiff");
  if (diff && diff->is_number() && diff->get<double>() >= 0 && diff->get<double>() <= 2 &&
      std::floor(diff->get<double>()) == diff->get<double>()) {
    record.songDiff = diff->get<int>();
  } else {
    refuse("difficulty outside 0-2");
  }
  // NaN stands for a missing or non-numeric speed, so one test covers every bad case. Text, 0 or
  // -2 all read as 1.0, not as the member's default of 1.5.
  const fw::Value* speed = member("noteSpeed");
  const double speedValue = speed && speed->is_number() ? speed->get<double>() : NAN;
  record.noteSpeed = std::isfinite(speedValue) && speedValue > 0 ? speedValue : 1.0;

  const fw::Value* down = member("isDownscroll");
  record.isDownscroll = down && down->is_boolean() && down->get<bool>();

  if (const fw::Value* notes = member("songNotes"); notes && notes->is_array()) {
    for (const fw::Value& note : *notes) {
      if (note.is_number() && std::isfinite(note.get<double>())) record.songNotes.push_back(note.get<double>());
    }
  }
  if (const fw::Value* stamp = member("timestamp"); stamp && stamp->is_string()) {
    record.timestamp = stamp->get<std::string>();
  }
  if (const fw::Value* ver = member("replayGameVer"); ver && ver->is_string()) {
    record.replayGameVer = ver->get<std::string>();
  }
  return record;
}

Replay::Replay(std::string path_) : path(std::move(path_)) {
  replay.timestamp = currentTimestamp();
  replay.replayGameVer = version;
}

std::string Replay::currentTimestamp() {
  // localtime is not reentrant; this is the only caller in the game.
  static std::mutex guard;
  std::lock_guard lock(guard);
  std::time_t now = std::time(nullptr);
  char text[32] = "";
  // localtime hands out a shared buffer, so the text is formatted while the lock is still held. If
  // the conversion fails, the result is an empty string.
  if (std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
  return text;
}

std::filesystem::path Replay::folder() { return fs::currentDirectory() / "assets" / "replays"; }

// "Café!" becomes "Caf__": the two bytes of the é give one mark and the exclamation mark gives
// another. At time 5 the second attempt is then "replay-Caf__-time5-2.brevReplay"; the first
// attempt carries no number.
std::string Replay::fileName(const std::string& song, long long unixMs, int attempt) {
  std::string safe;
  for (std::size_t i = 0; i < song.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(song[i]);
    const bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
    if (plain) {
      safe += static_cast<char>(c);
      continue;
    }
    safe += '_';
    // One mark per character: the continuation bytes of a UTF-8 sequence go with its lead byte.
    if (c >= 0xC0) {
      while (i + 1 < song.size() && (static_cast<unsigned char>(song[i + 1]) & 0xC0) == 0x80) ++i;
    }
  }
  std::string name = "replay-" + safe + "-time" + std::to_string(unixMs);
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return name + ".brevReplay";
}

std::filesystem::path Replay::write(const ReplayData& record, const std::string& song, const std::filesystem::path& dir,
                                    long long unixMs, std::string* error) {
  const std::string text = record.toJson().dump();
  // Two saves in the same millisecond must not replace each other.
  for (int attempt = 1; attempt < 1000; ++attempt) {
    const std::filesystem::path target = dir / fileName(song, unixMs, attempt);
    // A taken name moves on to the next number, up to 999. A failed write ends the loop at once,
    // since the reason is reported instead of being tried again under another name.
    if (fs::exists(target)) continue;
    std::string why;
    if (fs::writeAtomic(target, text, false, why)) return target;
    if (error) *error = why.empty() ? "cannot write " + target.string() : why;
    return {};
  }
  if (error) *error = "no free file name";
  return {};
}

void Replay::LoadFromJSON() {
  std::string cwd = fs::currentDirectory().string();
  if (!cwd.empty() && cwd.back() != '/' && cwd.back() != '\\') cwd += '/';
  FW_TRACE("loading ", cwd, "assets/replays/", path, " replay...");

  std::string failure;
  std::optional<std::string> text;
  // The name is checked before it is joined to the folder, and the file is read only when it
  // passes. An empty failure below therefore means that text holds a value.
  if (!fs::isSafeName(path)) {
    failure = "not a replay file name: " + path;
  } else if (!(text = fs::readFile(folder() / path))) {
    failure = "cannot read " + (folder() / path).string();
  }
  if (failure.empty()) {
    // With exceptions turned off, malformed text comes back as a discarded value, which is tested
    // next.
    fw::Value json = fw::Value::parse(*text, nullptr, false);
    if (json.is_discarded()) {
      failure = "not JSON";
    } else {
      std::string invalid;
      ReplayData record = ReplayData::fromJson(json, &invalid);
      if (!invalid.empty()) {
        failure = invalid;
      } else {
        // The held record is replaced only here, after every check has passed, so a failed load
        // cannot leave it half changed.
        replay = std::move(record);
        valid = true;
        return;
      }
    }
  }
  FW_TRACE("failed!\n", failure);
  valid = false;
}

// Returns an object even when loading failed; the caller tells the cases apart by valid. After a
// failure the trace shows the default song, difficulty and zero notes.
std::shared_ptr<Replay> Replay::LoadReplay(const std::string& path) {
  auto rep = std::make_shared<Replay>(path);
  rep->LoadFromJSON();
  FW_TRACE("basic replay data:\nSong Name: ", rep->replay.songName, "\nSong Diff: ", rep->replay.songDiff,
           "\nNotes Length: ", rep->replay.songNotes.size());
  return rep;
}

const fw::PropertyTable& Replay::propertyTable() {
  static const fw::PropertyTable table = [] {
    fw::PropertyTable t;
    t.field("path", &Replay::path);
    t.computed<Replay>(
        "replay", [](const Replay& r) { return r.replay.toJson(); },
        [](Replay& r, const fw::Value& v) {
          if (!v.is_object()) return false;
          // No reason string is passed, so an object with bad keys is still accepted and those
          // keys take their fallbacks. A value that is not an object leaves the record untouched.
          r.replay = ReplayData::fromJson(v);
          return true;
        });
    t.computed<Replay>(
        "version", [](const Replay&) { return fw::Value(Replay::version); },
        [](Replay&, const fw::Value& v) {
          if (!v.is_string()) return false;
          // This member is static: setting it through one replay changes it for all, and replays
          // constructed later are stamped with the new text.
          Replay::version = v.get<std::string>();
          return true;
        });
    t.field("valid", &Replay::valid, false);
    return t;
  }();
  return table;
}
