#include "Pack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ContactSheet.h"

namespace fs = std::filesystem;

namespace cg {

std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + p.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

const std::vector<std::string>& libraryNames() {
  static const std::vector<std::string> names = {"default", "shared", "songs", "tutorial", "week1",
                                                 "week2",   "week3",  "week4", "week5",    "week6"};
  return names;
}

static bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
static bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

bool manifestEntry(const std::string& path, std::string& library, std::string& relPath, std::string& type) {
  if (!startsWith(path, "assets/") || endsWith(path, ".offset")) return false;
  std::string rest = path.substr(7);
  library = "default";
  for (const auto& lib : libraryNames()) {
    if (lib == "default") continue;
    if (startsWith(rest, lib + "/")) {
      library = lib;
      rest = rest.substr(lib.size() + 1);
      break;
    }
  }
  if (library == "default" && startsWith(rest, "replays/")) return false;
  relPath = rest;
  if (endsWith(rest, ".png"))
    type = "IMAGE";
  else if (endsWith(rest, ".xml") || endsWith(rest, ".txt") || endsWith(rest, ".json") || endsWith(rest, ".lua"))
    type = "TEXT";
  else if (startsWith(rest, "sounds/"))
    type = "SOUND";
  else if (startsWith(rest, "music/") || library == "songs")
    type = "MUSIC";
  else if (startsWith(rest, "fonts/"))
    type = "FONT";
  else
    type = "TEXT";
  return true;
}

static std::string manifestText(const std::string& lib,
                                const std::vector<std::pair<std::string, std::string>>& assets) {
  // Written by hand rather than dumped, so the file reads as one asset per line.
  std::string out = "{\"name\": " + nlohmann::json(lib).dump() + ", \"root\": " +
                    nlohmann::json(lib == "default" ? std::string("assets/") : "assets/" + lib + "/").dump() +
                    ",\n \"assets\": [";
  for (std::size_t i = 0; i < assets.size(); ++i) {
    out += i ? ",\n  " : "\n  ";
    out += "{\"path\": " + nlohmann::json(assets[i].first).dump() + ", \"type\": \"" + assets[i].second + "\"}";
  }
  out += assets.empty() ? "]}\n" : "\n ]}\n";
  return out;
}

static void writeIfChanged(const fs::path& target, const std::string& bytes, std::size_t& written) {
  std::error_code ec;
  if (fs::exists(target, ec) && fs::file_size(target, ec) == bytes.size()) {
    try {
      if (readFile(target) == bytes) return;
    } catch (...) {
    }
  }
  fs::create_directories(target.parent_path());
  // Written beside and renamed over, so a reader never sees half a file.
  fs::path tmp = target;
  tmp += ".cg-tmp";
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    if (!o) throw std::runtime_error("cannot write " + tmp.string());
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!o) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, target);
  ++written;
}

static std::string selfHash() {
  std::string bin;
  try {
    bin = readFile("/proc/self/exe");
  } catch (...) {
    return "unknown";
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(fnv1a(bin.data(), bin.size())));
  return buf;
}

static const char* STAMP = ".contentgen-stamp";

// The stamp lists the generator's hash and every file with its size; a run is skipped when all match.
static bool stampMatches(const fs::path& out, const std::string& hash) {
  std::ifstream in(out / STAMP);
  if (!in) return false;
  std::string line;
  if (!std::getline(in, line) || line != "generator " + hash) return false;
  std::error_code ec;
  while (std::getline(in, line)) {
    auto sp = line.rfind(' ');
    if (sp == std::string::npos) return false;
    fs::path p = out / line.substr(0, sp);
    auto size = std::stoull(line.substr(sp + 1));
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != size) return false;
  }
  return true;
}

// Each song's data folder holds exactly one offset file; the user's renamed one is kept.
static void ensureOffsetFiles(const fs::path& out, const std::vector<OutFile>& files) {
  std::set<fs::path> folders;
  for (const auto& f : files)
    if (startsWith(f.path, "assets/data/") && endsWith(f.path, ".json")) folders.insert((out / f.path).parent_path());
  for (const auto& dir : folders) {
    bool has = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file() && endsWith(e.path().filename().string(), ".offset")) has = true;
    if (!has) std::ofstream(dir / "0.offset", std::ios::binary);
  }
}

Result generate(const Options& opts) {
  auto t0 = std::chrono::steady_clock::now();
  Result res;
  const bool full = opts.only.empty();
  const std::string hash = selfHash();
  if (full && !opts.force && stampMatches(opts.out, hash)) {
    res.upToDate = true;
    return res;
  }

  std::vector<Job> jobs = allJobs();
  if (!full) {
    std::vector<Job> sel;
    for (auto& j : jobs)
      for (const auto& p : opts.only)
        if (startsWith(j.name, p)) {
          sel.push_back(std::move(j));
          break;
        }
    jobs = std::move(sel);
  }
  // Expensive jobs first, so the pool does not end waiting on one long job.
  std::vector<std::size_t> order(jobs.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](auto a, auto b) { return jobs[a].cost > jobs[b].cost; });

  std::vector<std::vector<OutFile>> outputs(jobs.size());
  std::vector<std::size_t> writtenPerJob(jobs.size(), 0);
  // The jobs not yet started, most expensive first. A worker takes the first it may run: a large job
  // only while fewer than MAX_LARGE_JOBS run, so the others keep the cores busy meanwhile.
  std::vector<std::size_t> pending = order;
  std::mutex queueMutex;
  std::condition_variable queueChanged;
  unsigned largeRunning = 0;
  std::size_t done = 0, filesMade = 0;
  std::string firstError;
  unsigned n = opts.threads ? opts.threads : std::max(1u, std::thread::hardware_concurrency());
  n = std::min<unsigned>(n, static_cast<unsigned>(std::max<std::size_t>(1, jobs.size())));
  auto take = [&](std::size_t& job) {
    std::unique_lock<std::mutex> lock(queueMutex);
    for (;;) {
      if (pending.empty()) return false;
      auto it = std::find_if(pending.begin(), pending.end(),
                             [&](std::size_t i) { return !jobs[i].large || largeRunning < MAX_LARGE_JOBS; });
      if (it != pending.end()) {
        job = *it;
        pending.erase(it);
        if (jobs[job].large) ++largeRunning;
        return true;
      }
      queueChanged.wait(lock);
    }
  };
  auto worker = [&] {
    std::size_t i = 0;
    while (take(i)) {
      std::size_t made = 0;
      std::string error;
      try {
        Sink sink;
        jobs[i].run(sink);
        for (const auto& f : sink.files) writeIfChanged(opts.out / f.path, f.bytes, writtenPerJob[i]);
        made = sink.files.size();
        outputs[i] = std::move(sink.files);
      } catch (const std::exception& e) {
        error = jobs[i].name + ": " + e.what();
      }
      std::lock_guard<std::mutex> lock(queueMutex);
      if (jobs[i].large) --largeRunning;
      if (!error.empty() && firstError.empty()) firstError = error;
      ++done;
      filesMade += made;
      if (opts.progress) opts.progress(done, jobs.size(), filesMade);
      queueChanged.notify_all();
    }
  };
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (!firstError.empty()) throw std::runtime_error(firstError);

  std::vector<OutFile> all;
  for (auto& o : outputs)
    for (auto& f : o) all.push_back(std::move(f));
  for (auto w : writtenPerJob) res.written += w;
  std::sort(all.begin(), all.end(), [](const OutFile& a, const OutFile& b) { return a.path < b.path; });
  for (std::size_t i = 1; i < all.size(); ++i)
    if (all[i].path == all[i - 1].path) throw std::runtime_error("two jobs write " + all[i].path);

  if (full && opts.manifests) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> libs;
    for (const auto& l : libraryNames()) libs[l];
    std::string lib, rel, type;
    for (const auto& f : all)
      if (manifestEntry(f.path, lib, rel, type)) libs[lib].emplace_back(rel, type);
    std::vector<OutFile> manifests;
    for (const auto& l : libraryNames()) manifests.push_back({"manifest/" + l + ".json", manifestText(l, libs[l])});
    for (auto& m : manifests) {
      writeIfChanged(opts.out / m.path, m.bytes, res.written);
      all.push_back(std::move(m));
    }
  }
  ensureOffsetFiles(opts.out, all);

  if (full && opts.contactSheet) {
    std::string sheet = contactSheet(all, n);
    writeIfChanged(opts.out / "contact-sheet.png", sheet, res.written);
    all.push_back({"contact-sheet.png", std::move(sheet)});
  }

  std::sort(all.begin(), all.end(), [](const OutFile& a, const OutFile& b) { return a.path < b.path; });
  res.files = all.size();
  for (const auto& f : all) res.bytes += f.bytes.size();
  if (full) {
    std::string stamp = "generator " + hash + "\n";
    for (const auto& f : all) stamp += f.path + " " + std::to_string(f.bytes.size()) + "\n";
    std::size_t dummy = 0;
    writeIfChanged(opts.out / STAMP, stamp, dummy);
  }
  res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return res;
}

}  // namespace cg
