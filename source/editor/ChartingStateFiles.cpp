// The chart editor's files: the chart as JSON, saving it through the dialog, the autosave and reloading.
#include <cmath>
#include <cstdio>

#include "editor/ChartingState.h"
#include "core/CoolUtil.h"
#include "core/LoadingState.h"
#include "core/Paths.h"
#include "gameplay/PlayStateShared.h"
#include "framework/G.h"
#include "framework/Notice.h"

namespace {

// Appends the value to one shared string and calls itself for nested values. Objects, arrays and
// floating-point numbers are written here, and every other type goes through dump().
void writeJson(const fw::Value& v, std::string& out) {
  switch (v.type()) {
    case fw::Value::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        // Wrapping the key in a Value lets dump() add the quotes and escapes; a key holding a
        // quote mark would otherwise break the output.
        out += fw::Value(it.key()).dump();
        out += ':';
        writeJson(it.value(), out);
      }
      out += '}';
      break;
    }
    case fw::Value::value_t::array: {
      out += '[';
      for (std::size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        writeJson(v[i], out);
      }
      out += ']';
      break;
    }
    case fw::Value::value_t::number_float: {
      const double d = v.get<double>();
      if (!std::isfinite(d)) {
        out += "null";  // JSON has no infinities
        break;
      }
      char buf[32];
      // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as 0.3, and
      // 120.0 as 120. The longest such text, with sign and exponent, fits the buffer.
      std::snprintf(buf, sizeof buf, "%.15g", d);
      out += buf;
      break;
    }
    default:
      out += v.dump();
      break;
  }
}

}  // namespace

// ---- files ----

std::string ChartingState::chartJson(const fw::Value& chart) {
  fw::Value root = fw::Value::object();
  root["song"] = chart;
  std::string out;
  writeJson(root, out);
  return out;
}

std::string ChartingState::proposedFileName(const std::string& songName) {
  std::string name = Paths::toLowerCase(songName);
  for (char& c : name)
    if (c == '/' || c == '\\' || c == ':' || c == '\0' || static_cast<unsigned char>(c) < 0x20 || c == '*' ||
        c == '?' || c == '"' || c == '<' || c == '>' || c == '|')
      c = '_';
  // The dot names have a special meaning as paths, so they become underscores of the same length:
  // ".." gives "__.json". An empty name gives "_.json".
  if (name.empty() || name == "." || name == "..") name = std::string(name.size() + (name.empty() ? 1 : 0), '_');
  return name + ".json";
}

void ChartingState::saveLevel() {
  const std::string text = std::string(CoolUtil::trim(chartJson(song())));
  if (text.empty()) return;
  const std::string name = proposedFileName(Song::string(song(), "song").value_or(""));
  std::string chosenOrError;
  // Without a dialog hook the save counts as cancelled and ends without a notice.
  switch (saveDialog ? saveDialog(name, text, chosenOrError) : platform::SaveDialogResult::Cancelled) {
    case platform::SaveDialogResult::Saved:
      fw::Notice::show("Saved " + name);
      break;
    case platform::SaveDialogResult::Failed:
      fw::Notice::show("Chart save failed: " + chosenOrError);
      break;
    case platform::SaveDialogResult::Cancelled:
      break;
  }
}

// Clearing the edit mark and the timer together makes update() wait for both a new edit and a full
// interval before it saves again.
void ChartingState::autosaveSong() {
  fw::G::save.data["autosave"] = chartJson(song());
  fw::G::save.flush();
  edits_.markSaved();
  sinceAutosave_ = 0;
}

void ChartingState::loadAutosave() {
  const fw::Value& stored = fw::G::save.data.contains("autosave") ? fw::G::save.data["autosave"] : fw::Value();
  if (!stored.is_string()) {
    fw::Notice::show("No autosave to load");
    return;
  }
  try {
    // Parsing goes into a local first, so text that fails to parse leaves the current chart and
    // its edit mark as they were.
    fw::Value chart = Song::parseJSONshit(stored.get<std::string>(), "autosave");
    edits_.markSaved();
    PlayStateShared::SONG = std::move(chart);
  } catch (const std::exception& e) {
    fw::Notice::show(std::string("Could not load the autosave: ") + e.what());
    return;
  }
  LoadingState::loadAndSwitchState(std::make_shared<ChartingState>());
}

void ChartingState::loadJson(const std::string& songName) {
  static const char* const suffixes[] = {"-easy", "", "-hard"};
  const int diff = PlayStateShared::storyDifficulty;
  // Difficulties 0, 1 and 2 pick "-easy", no suffix and "-hard"; any other number loads the plain
  // chart.
  const std::string suffix = diff >= 0 && diff <= 2 ? suffixes[diff] : "";
  const std::string folder = Paths::songFolderName(songName);
  try {
    // Loading comes first, so a failure changes nothing, and the autosave must run before the
    // chart is replaced or the edits would be lost.
    fw::Value chart = Song::loadFromJson(folder + suffix, folder);
    if (dirty()) autosaveSong();  // the edits made here stay in the autosave
    PlayStateShared::SONG = std::move(chart);
  } catch (const std::exception& e) {
    fw::Notice::show(std::string("Could not reload the chart: ") + e.what());
    return;
  }
  LoadingState::loadAndSwitchState(std::make_shared<ChartingState>());
}
