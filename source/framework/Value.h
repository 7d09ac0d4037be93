#pragma once
// Dynamic values: chart records, save data, replays, script values. An ordered JSON object keeps
// key order (written back as read) and keeps a missing key distinct from a null one.
#include <nlohmann/json.hpp>

namespace fw {

using Value = nlohmann::ordered_json;

}  // namespace fw
