/*
 * Turns the job list into files on disk, and skips the work when the stamp of an earlier full run
 * still matches. generate checks the stamp, picks the jobs and hands them to runJobs, whose
 * workers write through a per-job Sink into writeIfChanged. Once the workers have joined, the
 * collected paths and sizes are sorted and drive the manifests, the offset files and the contact
 * sheet. The stamp comes last, so a run that throws earlier does not record itself as complete.
 */
#include "Pack.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "ContactSheet.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace fs = std::filesystem;

namespace cg {

// Passing an earlier result as h continues that hash, so data hashed in pieces gives the same
// value as in one go; size 0 returns h unchanged.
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

// The length test comes first because the unsigned subtraction would wrap for a string shorter
// than the suffix.
static bool endsWith(const std::string& s, const std::string& suffix) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
static bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// "assets/week1/images/a.png" gives week1, "images/a.png" and IMAGE; "assets/images/x.png" matches
// no library folder and stays in default. The outputs are complete only when this returns true: a
// replays path has already set library by the time it is refused.
bool manifestEntry(const std::string& path, std::string& library, std::string& relPath, std::string& type) {
  if (!startsWith(path, "assets/") || endsWith(path, ".offset")) return false;
  std::string rest = path.substr(7);
  library = "default";
  for (const auto& lib : libraryNames()) {
    if (lib == "default") continue;
    // The slash is part of the match, so a folder such as "week10" is not taken for week1.
    if (startsWith(rest, lib + "/")) {
      library = lib;
      rest = rest.substr(lib.size() + 1);
      break;
    }
  }
  if (library == "default" && startsWith(rest, "replays/")) return false;
  relPath = rest;
  // Extensions are tested before folders, so a .txt under sounds/ is TEXT, not SOUND.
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

// Names and paths go through the JSON library for quoting and escaping; the type is pasted in
// bare, being one of manifestEntry's fixed words.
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

// Compares sizes first, so the old file is read back only when they agree. Identical bytes leave
// the file untouched and out of the written count.
static void writeIfChanged(const fs::path& target, const std::string& bytes, std::size_t& written) {
  std::error_code ec;
  if (fs::exists(target, ec) && fs::file_size(target, ec) == bytes.size()) {
    // A failed read counts as a difference and falls through to the rewrite.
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
    // The stream lives in its own block so that it is closed, and its buffer flushed, before the
    // rename.
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    if (!o) throw std::runtime_error("cannot write " + tmp.string());
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!o) throw std::runtime_error("cannot write " + tmp.string());
  }
  fs::rename(tmp, target);
  ++written;
}

// Hashed in pieces: the binary is megabytes, and the pack's peak memory is counted.
static std::string selfHash() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  if (!in) return "unknown";
  std::uint64_t h = 1469598103934665603ull;
  std::vector<char> buf(1 << 16);
  while (in) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    // gcount keeps the short last read from hashing stale bytes left in the buffer.
    h = fnv1a(buf.data(), static_cast<std::size_t>(in.gcount()), h);
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

static const char* STAMP = ".contentgen-stamp";

// The stamp lists the generator's hash and every file with its size; a run is skipped when all match.
static bool stampMatches(const fs::path& out, const std::string& hash) {
  std::ifstream in(out / STAMP);
  if (!in) return false;
  std::string line;
  // The hash is checked before any file, so a rebuilt generator never accepts an older stamp.
  if (!std::getline(in, line) || line != "generator " + hash) return false;
  std::error_code ec;
  while (std::getline(in, line)) {
    // Splitting at the last space lets paths contain spaces: "assets/a b.png 120" gives "assets/a
    // b.png" and 120.
    auto sp = line.rfind(' ');
    if (sp == std::string::npos) return false;
    fs::path p = out / line.substr(0, sp);
    auto size = std::stoull(line.substr(sp + 1));
    if (!fs::is_regular_file(p, ec) || fs::file_size(p, ec) != size) return false;
  }
  return true;
}

// Each song's data folder holds exactly one offset file; the user's renamed one is kept.
static void ensureOffsetFiles(const fs::path& out, const std::vector<PackedFile>& files) {
  // A set, so a folder with several .json files is visited once.
  std::set<fs::path> folders;
  for (const auto& f : files)
    if (startsWith(f.path, "assets/data/") && endsWith(f.path, ".json")) folders.insert((out / f.path).parent_path());
  for (const auto& dir : folders) {
    bool has = false;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file() && endsWith(e.path().filename().string(), ".offset")) has = true;
    // The temporary stream creates an empty file and closes it. The file is not added to the
    // pack's list, so renaming it later does not upset the stamp.
    if (!has) std::ofstream(dir / "0.offset", std::ios::binary);
  }
}

// The workers share pending, held, running and firstError, and touch them only under queueMutex.
void runJobs(const std::vector<Job>& jobs, unsigned threads, std::size_t budget,
             const std::function<void(std::size_t)>& run, const std::function<void(std::size_t)>& finished) {
  // Expensive jobs first, so the pool does not end waiting on one long job.
  std::vector<std::size_t> pending(jobs.size());
  for (std::size_t i = 0; i < pending.size(); ++i) pending[i] = i;
  // Sorts indices, not jobs, because the callbacks identify a job by its place in the list; equal
  // costs keep list order.
  std::stable_sort(pending.begin(), pending.end(), [&](auto a, auto b) { return jobs[a].cost > jobs[b].cost; });
  std::mutex queueMutex;
  std::condition_variable queueChanged;
  std::size_t held = 0;
  unsigned running = 0;
  std::exception_ptr firstError;
  // A worker takes the first pending job that fits beside the running ones; while the costliest waits
  // for room, smaller ones keep the cores busy.
  auto take = [&](std::size_t& job) {
    std::unique_lock<std::mutex> lock(queueMutex);
    for (;;) {
      if (pending.empty() || firstError) return false;
      // With 200 MB held of 224, a 30 MB job is passed over and a 12 MB one starts. An idle pool
      // accepts whatever is first, so an oversized job still gets its turn and a worker waits only
      // while another job is running to wake it.
      auto it = std::find_if(pending.begin(), pending.end(),
                             [&](std::size_t i) { return running == 0 || held + jobs[i].memory <= budget; });
      if (it != pending.end()) {
        job = *it;
        pending.erase(it);
        held += jobs[job].memory;
        ++running;
        return true;
      }
      queueChanged.wait(lock);
    }
  };
  auto worker = [&] {
    std::size_t i = 0;
    while (take(i)) {
      std::exception_ptr error;
      try {
        // Runs without the lock, so jobs overlap; an exception is caught here because one escaping
        // a thread would end the process.
        run(i);
      } catch (...) {
        error = std::current_exception();
      }
      std::lock_guard<std::mutex> lock(queueMutex);
      held -= jobs[i].memory;
      --running;
      if (error && !firstError) firstError = error;
      // Called with the lock held, which is what makes the calls one at a time; a slow callback
      // holds up the other workers.
      if (!error && finished) finished(i);
      // Wakes all waiters, since the freed memory may fit several jobs and after an error every
      // worker has to leave.
      queueChanged.notify_all();
    }
  };
  // At least one worker and no more than there are jobs; with an empty list the single worker
  // finds nothing and exits.
  const unsigned n =
      std::min<unsigned>(std::max(1u, threads), static_cast<unsigned>(std::max<std::size_t>(1, jobs.size())));
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (firstError) std::rethrow_exception(firstError);
}

Result generate(const Options& opts) {
#ifdef __GLIBC__
  // Canvases, pages and audio buffers are megabytes each and come and go all run long. Above a fixed
  // threshold glibc maps each one and gives it back when freed; with its default sliding threshold it
  // serves them from per-thread heaps that keep the freed space, and the process holds hundreds of
  // megabytes it no longer uses.
  mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
  auto t0 = std::chrono::steady_clock::now();
  Result res;
  // A partial run neither trusts the stamp nor rewrites it.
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
          // Stops at the first matching prefix, as the job has been moved from and must not be
          // selected twice.
          break;
        }
    jobs = std::move(sel);
  }

  // Each file goes to disk as its job makes it; only paths and sizes are kept for the manifests.
  std::vector<std::vector<PackedFile>> outputs(jobs.size());
  // Sized before the workers start, so each job writes its own slot without a lock.
  std::vector<std::size_t> writtenPerJob(jobs.size(), 0);
  std::size_t done = 0, filesMade = 0;
  unsigned n = opts.threads ? opts.threads : std::max(1u, std::thread::hardware_concurrency());
  runJobs(
      jobs, n, MEMORY_BUDGET,
      [&](std::size_t i) {
        try {
          Sink sink([&](const std::string& path, const std::string& bytes) {
            writeIfChanged(opts.out / path, bytes, writtenPerJob[i]);
          });
          jobs[i].run(sink);
          outputs[i] = std::move(sink.files);
        } catch (const std::exception& e) {
          // Puts the job's name in front, because runJobs rethrows the error without saying which
          // job failed.
          throw std::runtime_error(jobs[i].name + ": " + e.what());
        }
      },
      [&](std::size_t i) {
        // These plain counters are shared by the workers and rely on runJobs making one finished
        // call at a time.
        ++done;
        filesMade += outputs[i].size();
        if (opts.progress) opts.progress(done, jobs.size(), filesMade);
      });

  std::vector<PackedFile> all;
  for (auto& o : outputs)
    for (auto& f : o) all.push_back(std::move(f));
  for (auto w : writtenPerJob) res.written += w;
  auto byPath = [](const PackedFile& a, const PackedFile& b) { return a.path < b.path; };
  // Sorting undoes the job order and puts equal paths side by side, so comparing neighbours finds
  // every duplicate.
  std::sort(all.begin(), all.end(), byPath);
  for (std::size_t i = 1; i < all.size(); ++i)
    if (all[i].path == all[i - 1].path) throw std::runtime_error("two jobs write " + all[i].path);

  if (full && opts.manifests) {
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> libs;
    for (const auto& l : libraryNames()) libs[l];
    std::string lib, rel, type;
    for (const auto& f : all)
      if (manifestEntry(f.path, lib, rel, type)) libs[lib].emplace_back(rel, type);
    for (const auto& l : libraryNames()) {
      const std::string path = "manifest/" + l + ".json", bytes = manifestText(l, libs[l]);
      writeIfChanged(opts.out / path, bytes, res.written);
      all.push_back({path, bytes.size()});
    }
  }
  ensureOffsetFiles(opts.out, all);

  if (full && opts.contactSheet) {
    std::string sheet = contactSheet(opts.out, all, n);
    writeIfChanged(opts.out / "contact-sheet.png", sheet, res.written);
    all.push_back({"contact-sheet.png", sheet.size()});
  }

  // Sorted again because the manifests and the sheet were appended at the end.
  std::sort(all.begin(), all.end(), byPath);
  res.files = all.size();
  for (const auto& f : all) res.bytes += f.size;
  if (full) {
    std::string stamp = "generator " + hash + "\n";
    for (const auto& f : all) stamp += f.path + " " + std::to_string(f.size) + "\n";
    // Keeps the stamp out of the written count; it is not listed in itself either.
    std::size_t dummy = 0;
    writeIfChanged(opts.out / STAMP, stamp, dummy);
  }
  res.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return res;
}

}  // namespace cg
