// contentgen: writes the default content pack into a game folder.
//   contentgen --out DIR [--jobs N] [--force] [--only PREFIX]... [--no-sheet] [--list]
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "Pack.h"

int main(int argc, char** argv) {
  cg::Options opts;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "contentgen: %s needs a value\n", a.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (a == "--out") opts.out = value();
    else if (a == "--jobs") opts.threads = static_cast<unsigned>(std::stoul(value()));
    else if (a == "--force") opts.force = true;
    else if (a == "--only") opts.only.push_back(value());
    else if (a == "--no-sheet") opts.contactSheet = false;
    else if (a == "--list") list = true;
    else {
      std::fprintf(stderr, "usage: contentgen --out DIR [--jobs N] [--force] [--only PREFIX]... [--no-sheet] [--list]\n");
      return 2;
    }
  }
  if (list) {
    for (const auto& j : cg::allJobs()) std::printf("%s\n", j.name.c_str());
    return 0;
  }
  if (opts.out.empty()) {
    std::fprintf(stderr, "contentgen: --out is required\n");
    return 2;
  }
  try {
    cg::Result r = cg::generate(opts);
    if (r.upToDate) std::printf("content pack up to date: %s\n", opts.out.string().c_str());
    else
      std::printf("content pack: %zu files (%zu changed), %.1f MB, %.2f s -> %s\n", r.files, r.written,
                  static_cast<double>(r.bytes) / 1e6, r.seconds, opts.out.string().c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "contentgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
