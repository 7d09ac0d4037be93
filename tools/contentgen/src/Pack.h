#pragma once
// The content pack: a list of jobs, each producing files in memory, run on a thread pool and
// written into the game folder. Every job is a pure function of the generator's own code, so the
// pack comes out byte-identical on every run and on any number of threads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace cg {

// One file of the pack, path relative to the game folder ("assets/images/x.png").
struct OutFile {
  std::string path;
  std::string bytes;
};

// A file the pack wrote: its path and size (its bytes are on disk, not kept).
struct PackedFile {
  std::string path;
  std::uintmax_t size = 0;
};

// Takes a job's files as it makes them. Thread-confined: each job has its own sink.
class Sink {
 public:
  using Writer = std::function<void(const std::string& path, const std::string& bytes)>;
  explicit Sink(Writer writer) : writer_(std::move(writer)) {}
  // Hands the file on at once, so a job that makes many files never holds them all.
  void add(std::string path, std::string bytes) {
    writer_(path, bytes);
    files.push_back({std::move(path), bytes.size()});
  }
  std::vector<PackedFile> files;

 private:
  Writer writer_;
};

inline constexpr std::size_t MB = std::size_t{1} << 20;

struct Job {
  std::string name;  // stable, used to select jobs ("song:bopeebo", "atlas:shared/NOTE_assets")
  double cost = 1;   // rough relative cost; the pool starts the expensive ones first
  std::function<void(Sink&)> run;
  // The most memory the job holds at once while it runs (canvases, shelves of a page, audio buffers,
  // its files). The default covers every image, atlas and data job (the largest holds about 11 MB).
  std::size_t memory = 12 * MB;
};

// What the running jobs may hold together. With the process's own few tens of megabytes the whole run
// stays within 300 MB however many cores there are; the pool runs as many jobs at once as fit.
inline constexpr std::size_t MEMORY_BUDGET = 224 * MB;

// Runs every job's `run` on `threads` workers (at least one), most costly first, starting a job only
// while the memory the running jobs declare, its own included, stays within `budget`; a job that
// alone exceeds it runs by itself. `finished` is called after each job, one call at a time. The first
// error thrown by a job is rethrown once every worker has stopped.
void runJobs(const std::vector<Job>& jobs, unsigned threads, std::size_t budget,
             const std::function<void(std::size_t job)>& run, const std::function<void(std::size_t job)>& finished);

// Every job of the pack, in a fixed order.
std::vector<Job> allJobs();

struct Options {
  std::filesystem::path out;      // the game folder
  unsigned threads = 0;           // 0: every core
  std::vector<std::string> only;  // job name prefixes; empty: all (manifests need all)
  bool force = false;             // ignore the stamp
  bool manifests = true;          // write manifests (only meaningful for a full run)
  bool contactSheet = true;       // write contact-sheet.png beside the pack
  bool quiet = false;
  // Called after each job (from the worker that ran it, one call at a time): jobs done, jobs in all,
  // files made so far.
  std::function<void(std::size_t done, std::size_t total, std::size_t files)> progress;
};

struct Result {
  bool upToDate = false;     // nothing was generated: the stamp matched
  std::size_t files = 0;     // files in the pack
  std::size_t written = 0;   // files whose bytes changed on disk
  std::uintmax_t bytes = 0;  // total size of the pack's files
  double seconds = 0;
};

// Generates the pack (or the selected jobs) into opts.out. Throws std::runtime_error on I/O failure.
Result generate(const Options& opts);

// The library a pack path belongs to and its manifest type, as the manifests list them.
// Returns false for paths that no manifest lists (mods/, *.offset, the contact sheet).
bool manifestEntry(const std::string& path, std::string& library, std::string& relPath, std::string& type);

// Library names, in the order their manifests are written.
const std::vector<std::string>& libraryNames();

// Small helpers shared by the jobs.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull);
std::string readFile(const std::filesystem::path& p);  // throws when unreadable

}  // namespace cg
