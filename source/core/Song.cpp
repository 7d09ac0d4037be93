/*
 * Loads chart text into a dynamic record and offers the typed reads that other code uses on such
 * records. loadFromJson builds the asset id, refuses unsafe names, reads and trims the text, then
 * hands it to parseJSONshit, which returns the inner "song" object only if its tempo is usable.
 * Failures on that path are thrown as fw::AssetError, while the typed reads report a bad key by an
 * empty result and never throw for it.
 */
#include "core/Song.h"

#include <cmath>

#include "core/CoolUtil.h"
#include "core/Paths.h"
#include "framework/Assets.h"
#include "framework/Trace.h"
#include "framework/ValueReader.h"
#include "platform/Files.h"

Song::Song(std::string song, fw::Value notes, double bpm) : song(std::move(song)), notes(std::move(notes)), bpm(bpm) {}

std::string_view Song::trimChartText(std::string_view text) {
  text = CoolUtil::trim(text);
  // Stray bytes after the object (NULs, an editor's leftovers) are cut; a text with no "}" ends up empty.
  const std::size_t lastBrace = text.rfind('}');
  // The + 1 keeps the brace itself: in {"a":1} followed by two stray bytes the last brace is at
  // index 6, so 7 characters remain. The result is a view, not a copy, so the underlying text must
  // outlive it.
  return lastBrace == std::string_view::npos ? std::string_view() : text.substr(0, lastBrace + 1);
}

SongData Song::loadFromJson(const std::string& jsonInput, const std::optional<std::string>& folder) {
  FW_TRACE(jsonInput);
  const std::string folderName = Paths::songFolderName(folder.value_or(jsonInput));
  const std::string chartName = Paths::toLowerCase(jsonInput);
  FW_TRACE("loading ", folderName, "/", chartName);
  // Formed before the names are checked because the refusal reports the id too.
  const std::string id = Paths::json(folderName + "/" + chartName);
  // Names come from menus, replays and typed text: only plain names may form the path.
  if (!platform::fs::isSafeName(folderName) || !platform::fs::isSafeName(chartName)) {
    FW_TRACE("Refused chart name: ", folderName, "/", chartName);
    throw fw::AssetError(id, "not found");
  }
  const std::string text = fw::Assets::getText(id);
  return parseJSONshit(std::string(trimChartText(text)), id);
}

SongData Song::parseJSONshit(const std::string& rawJson, const std::string& id) {
  std::optional<fw::Value> read = fw::parseValue(rawJson);
  if (!read) throw fw::AssetError(id, "not JSON");
  fw::Value& parsed = *read;
  if (!parsed.is_object()) throw fw::AssetError(id, "no \"song\" object");
  const auto it = parsed.find("song");
  if (it == parsed.end() || !it->is_object()) throw fw::AssetError(id, "no \"song\" object");
  // A chart that gets past this line has a bpm from 1 to 5000. Its speed is not checked here;
  // validSpeed does that on request.
  if (!validTempo(*it)) throw fw::AssetError(id, "no valid tempo");
  // The inner object is moved out of the parsed document, so neither it nor parsed may be read
  // after this.
  SongData chart = std::move(*it);
  // Overwrites whatever the file itself says under this key.
  chart["validScore"] = true;
  return chart;
}

std::optional<double> Song::number(const fw::Value& record, std::string_view key) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find(key);
  if (it == record.end() || !it->is_number()) return std::nullopt;
  return it->get<double>();
}

std::optional<bool> Song::boolean(const fw::Value& record, std::string_view key) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find(key);
  if (it == record.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<std::string> Song::string(const fw::Value& record, std::string_view key) {
  if (!record.is_object()) return std::nullopt;
  const auto it = record.find(key);
  if (it == record.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

const fw::Value* Song::array(const fw::Value& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  const auto it = record.find(key);
  // The pointer leads into the record, so it is good only while the record lives and that key is
  // not replaced.
  return it == record.end() || !it->is_array() ? nullptr : &*it;
}

std::optional<double> Song::validTempo(const fw::Value& record) {
  const auto bpm = number(record, "bpm");
  // Written as "not inside the range" so that NaN, which fails every comparison, is rejected as
  // well. Both ends are allowed: 1 and 5000 pass, 0.99 does not.
  if (!bpm || !(*bpm >= MIN_BPM && *bpm <= MAX_BPM)) return std::nullopt;
  return bpm;
}

std::optional<double> Song::validSpeed(const fw::Value& record) {
  const auto speed = number(record, "speed");
  if (!speed || !(*speed >= MIN_SPEED && *speed <= MAX_SPEED)) return std::nullopt;
  return speed;
}

fw::Value Song::toRecord() const {
  return fw::Value{{"song",
                    {{"song", song},
                     {"notes", notes},
                     {"bpm", bpm},
                     {"needsVoices", needsVoices},
                     {"speed", speed},
                     {"player1", player1},
                     {"player2", player2},
                     {"gfVersion", gfVersion},
                     {"noteStyle", noteStyle},
                     {"stage", stage}}}};
}
