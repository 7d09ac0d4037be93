// contentgen: writes the default content pack into a game folder.
//   contentgen --out DIR [--jobs N] [--force] [--only PREFIX]... [--no-sheet] [--list]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Pack.h"

// Exits with 0 on success, 2 for a usage mistake and 1 when generation throws, so a calling script
// can tell them apart.
int main(int argc, char** argv) {
  cg::Options opts;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Steps i past the value, so the loop doesn't read it as an option. Whatever follows is taken
    // as it stands: "--out --force" names a folder "--force".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "contentgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out")
      opts.out = value();
    else if (a == "--jobs")
      opts.threads = static_cast<unsigned>(std::stoul(value()));
    else if (a == "--force")
      opts.force = true;
    else if (a == "--only")
      opts.only.push_back(value());
    else if (a == "--no-sheet")
      opts.contactSheet = false;
    else if (a == "--list")
      list = true;
    else {
      std::fprintf(stderr,
                   "usage: contentgen --out DIR [--jobs N] [--force] [--only PREFIX]... [--no-sheet] [--list]\n");
      return 2;
    }
  }
  // Comes before the check for --out, so listing needs no folder.
  if (list) {
    for (const auto& j : cg::allJobs()) std::printf("%s\n", j.name.c_str());
    return 0;
  }
  if (opts.out.empty()) {
    std::fprintf(stderr, "contentgen: --out is required\n");
    return 2;
  }
  // On a terminal, a line that counts the jobs (and the files they made) as they finish.
  const bool terminal = isatty(fileno(stdout)) != 0;
  // Set one second back so that the first progress call isn't held up by the 100 ms limit below.
  auto lastShown = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  if (terminal) {
    // Captures lastShown by reference, which works because generate() is called while this scope
    // is still alive.
    opts.progress = [&](std::size_t done, std::size_t total, std::size_t files) {
      const auto now = std::chrono::steady_clock::now();
      // The final call, with done equal to total, skips the limit, so the line ends on the full
      // count and gets its newline.
      if (done < total && now - lastShown < std::chrono::milliseconds(100)) return;
      lastShown = now;
      std::printf("\rcontent pack: %zu of %zu jobs done, %zu files", done, total, files);
      if (done == total) std::printf("\n");
      // The line has no newline until the end, so it would sit in the buffer without a flush.
      std::fflush(stdout);
    };
  }
  try {
    cg::Result r = cg::generate(opts);
    if (r.upToDate)
      std::printf("content pack up to date: %s\n", opts.out.string().c_str());
    else
      std::printf("content pack: %zu files (%zu changed), %.1f MB, %.2f s -> %s\n", r.files, r.written,
                  static_cast<double>(r.bytes) / 1e6, r.seconds, opts.out.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
