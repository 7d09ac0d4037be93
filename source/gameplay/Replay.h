#pragma once
// The record of one play of a song (song, difficulty, scroll speed and direction, the hit notes' times)
// and its file in the replay folder: one compact JSON object per file.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/Reflect.h"
#include "framework/Value.h"

// The seven keys of a replay file.
struct ReplayData {
  std::string songName = "Tutorial";
  int songDiff = 1;
  double noteSpeed = 1.5;
  bool isDownscroll = false;
  std::vector<double> songNotes;
  std::string timestamp;  // local "%Y-%m-%d %H:%M:%S"
  std::string replayGameVer;

  fw::Value toJson() const;
  // Reads a parsed file. Each key that is missing or of the wrong kind falls back alone (a speed that is
  // not a finite positive number reads 1; only numeric note times are kept); `invalid` is set when the
  // record cannot name a song to play: not an object, a song name that is no safe file name, or a
  // difficulty outside 0-2.
  static ReplayData fromJson(const fw::Value& json, std::string* invalid = nullptr);
};

class Replay : public fw::Reflectable {
 public:
  static inline std::string version = "1.0";

  explicit Replay(std::string path);

  std::string path;   // file name inside the replay folder
  ReplayData replay;  // the record
  // False when the file could not be read or names no playable song; the picker marks such rows.
  bool valid = true;

  // Writes a new replay file of the current play with these hit-note times. Failures are logged and
  // shown as a notice; the caller carries on. Returns whether the file was written.
  bool SaveReplay(const std::vector<double>& notearray);
  // Reads the file named by `path` into `replay`; on failure `replay` keeps its value and `valid` is false.
  void LoadFromJSON();
  static std::shared_ptr<Replay> LoadReplay(const std::string& path);

  // The pieces of the above, for callers and tests that bring their own state.
  // "replay-" + song + "-time" + ms + ".brevReplay", with every character but letters, digits, space,
  // "-" and "_" turned into "_" so the name stays one file inside the folder.
  static std::string fileName(const std::string& song, long long unixMs, int attempt = 1);
  // Writes the record atomically into folder under a name not taken yet; the written path, or empty
  // with *error set.
  static std::filesystem::path write(const ReplayData& record, const std::string& song,
                                     const std::filesystem::path& folder, long long unixMs,
                                     std::string* error = nullptr);
  // The current working directory's "assets/replays/".
  static std::filesystem::path folder();
  static std::string currentTimestamp();

  static const fw::PropertyTable& propertyTable();
  const fw::PropertyTable& properties() const override { return propertyTable(); }
};
