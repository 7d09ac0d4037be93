#pragma once
// A chart: one song at one difficulty. Charts travel as ordered dynamic records (SongData, with sections
// as SectionData) read from and written back to JSON, so keys the game does not know are kept.
#include <optional>
#include <string>
#include <string_view>

#include "framework/Value.h"

using SongData = fw::Value;
using SectionData = fw::Value;

class Song {
 public:
  // The declaration of the record and its defaults; the game itself never constructs one.
  std::string song;
  fw::Value notes = fw::Value::array();
  double bpm = 0;
  bool needsVoices = true;
  double speed = 1;
  std::string player1 = "bf";
  std::string player2 = "dad";
  std::string gfVersion = "gf";
  std::string noteStyle = "normal";
  std::string stage = "stage";

  Song(std::string song, fw::Value notes, double bpm);

  // Reads "data/<folder>/<chart name in lower case>.json". folder goes through the song folder name rule;
  // without one, the chart name is the folder. Throws fw::AssetError (id and reason) when the file is
  // missing or is not a chart.
  static SongData loadFromJson(const std::string& jsonInput, const std::optional<std::string>& folder = std::nullopt);
  // Parses chart text already in memory; id only names the source in errors.
  static SongData parseJSONshit(const std::string& rawJson, const std::string& id = "");
  // What loadFromJson does to a file's text before parsing: trim white space, then cut after the last "}".
  static std::string_view trimChartText(std::string_view text);

  // Typed reads of a record's keys: a missing key, or one of the wrong type, reads as nullopt.
  static std::optional<double> number(const fw::Value& record, std::string_view key);
  static std::optional<bool> boolean(const fw::Value& record, std::string_view key);
  static std::optional<std::string> string(const fw::Value& record, std::string_view key);
  // The array under key, or null.
  static const fw::Value* array(const fw::Value& record, std::string_view key);
  // The record's "bpm" when it is a usable tempo: from MIN_BPM to MAX_BPM, the range of the editor's
  // tempo stepper. Outside it a beat lasts a minute or more, or less than a frame, and the clock's
  // lengths and step counts stop being numbers any timer or counter can hold.
  static std::optional<double> validTempo(const fw::Value& record);
  static constexpr double MIN_BPM = 1;
  static constexpr double MAX_BPM = 5000;
  // The chart's "speed" when it lies in the editor's range of 0.1 to 10; otherwise nullopt.
  static std::optional<double> validSpeed(const fw::Value& record);
  static constexpr double MIN_SPEED = 0.1;
  static constexpr double MAX_SPEED = 10;
  // The record as written in a chart file: {"song": record}.
  fw::Value toRecord() const;
};
