// Any bytes read as a replay file give a record (or a refusal), never a crash: the reader's fallbacks
// keep every key within what the play screen can use.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "gameplay/Replay.h"
#include "platform/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fw::Value json = fw::Value::parse(text, nullptr, false);
  if (json.is_discarded()) return 0;
  std::string invalid;
  ReplayData record = ReplayData::fromJson(json, &invalid);
  if (invalid.empty()) {
    if (!platform::fs::isSafeName(record.songName)) __builtin_trap();
    if (record.songDiff < 0 || record.songDiff > 2) __builtin_trap();
  }
  if (!std::isfinite(record.noteSpeed) || record.noteSpeed <= 0) __builtin_trap();
  for (double t : record.songNotes)
    if (!std::isfinite(t)) __builtin_trap();
  // What is read writes back as an object with the seven keys.
  if (record.toJson().size() != 7) __builtin_trap();
  return 0;
}
