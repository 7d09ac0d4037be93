/*
 * Turns text into trimmed lines, looks up the current difficulty's name and builds integer ranges,
 * keeping no state of its own beyond the shared difficultyArray.
 */
#include "core/CoolUtil.h"

#include "gameplay/PlayStateShared.h"
#include "framework/Assets.h"

std::vector<std::string> CoolUtil::difficultyArray = {"EASY", "NORMAL", "HARD"};

std::string_view CoolUtil::trim(std::string_view text) {
  auto white = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (!text.empty() && white(text.front())) text.remove_prefix(1);
  while (!text.empty() && white(text.back())) text.remove_suffix(1);
  return text;
}

std::vector<std::string> CoolUtil::coolTextFile(const std::string& path) {
  return coolStringFile(fw::Assets::getText(path));
}

std::vector<std::string> CoolUtil::coolStringFile(std::string_view text) {
  text = trim(text);
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t end = text.find('\n');
    // Trimming each piece also drops the carriage return of a CRLF ending. The piece is added
    // before the end test, so empty text gives one "" entry rather than an empty list.
    lines.emplace_back(trim(text.substr(0, end)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::string> CoolUtil::difficultyString() { return difficultyString(PlayStateShared::storyDifficulty); }

std::optional<std::string> CoolUtil::difficultyString(int difficulty) {
  if (difficulty < 0 || difficulty >= static_cast<int>(difficultyArray.size())) return std::nullopt;
  return difficultyArray[static_cast<std::size_t>(difficulty)];
}

std::vector<int> CoolUtil::numberArray(int max, int min) {
  std::vector<int> numbers;
  // Widened before subtracting because the difference can exceed int: 2000000000 - (-2000000000)
  // is 4000000000. An empty or reversed range skips the reserve, since a negative count would turn
  // into a huge size.
  if (max > min) numbers.reserve(static_cast<std::size_t>(static_cast<long long>(max) - min));
  for (int i = min; i < max; ++i) numbers.push_back(i);
  return numbers;
}
