// The chart reader on arbitrary text: every input gives a chart or a typed error, and the value reader
// agrees with the library's parser.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/Song.h"
#include "framework/Assets.h"
#include "framework/ValueReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const SongData chart = Song::parseJSONshit(std::string(Song::trimChartText(text)));
    if (!chart.is_object() || !chart.contains("validScore")) std::abort();
  } catch (const fw::AssetError&) {
  }
  if (text.find('\0') == std::string::npos) {
    const auto read = fw::parseValue(text);
    if (read.has_value() != fw::Value::accept(text)) std::abort();
    if (read && read->dump() != fw::Value::parse(text).dump()) std::abort();
  }
  return 0;
}
