// The generator's job pool: the jobs running at once never declare more memory than the budget, small
// jobs run beside a large one, a job larger than the budget runs alone, and the first error stops it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Pack.h"

namespace {

// Tally shared by the worker threads; the jobs touch it only while holding m. The peaks and the
// two "shared" results keep their values after the jobs end, which is what the tests read.
struct Watch {
  std::mutex m;
  std::size_t held = 0, peakHeld = 0;
  unsigned running = 0, peakRunning = 0, besideLarge = 0;
  bool largeRunning = false, hugeShared = false, hugeRunning = false;
};

// Makes one job per entry, named by its position (job0, job1, ...), with the memory converted from
// megabytes to bytes.
std::vector<cg::Job> jobsOf(const std::vector<std::size_t>& megabytes) {
  std::vector<cg::Job> jobs;
  for (std::size_t i = 0; i < megabytes.size(); ++i) {
    cg::Job j;
    j.name = "job" + std::to_string(i);
    j.cost = static_cast<double>(megabytes[i]);  // the large ones first, as in the pack
    j.memory = megabytes[i] * cg::MB;
    jobs.push_back(std::move(j));
  }
  return jobs;
}

void runWatched(const std::vector<cg::Job>& jobs, std::size_t budget, Watch& w) {
  cg::runJobs(jobs, 6, budget,
              [&](std::size_t i) {
                const std::size_t mem = jobs[i].memory;
                {
                  std::lock_guard<std::mutex> lock(w.m);
                  // A job counts itself in on entry and out on exit, so peaks need updating only
                  // here, where the totals grow.
                  w.held += mem, ++w.running;
                  w.peakHeld = std::max(w.peakHeld, w.held), w.peakRunning = std::max(w.peakRunning, w.running);
                  if (mem > budget) w.hugeRunning = true;
                  // Catches sharing from either side: an oversized job that starts beside others,
                  // or another that starts beside it. The flag is never cleared.
                  if (w.hugeRunning && w.running > 1) w.hugeShared = true;
                  // Large means at least half the budget: with 100 MB, a job of 60 counts and one
                  // of 30 doesn't.
                  if (mem >= budget / 2) w.largeRunning = true;
                  if (w.largeRunning && mem < budget / 2) ++w.besideLarge;
                }
                // Sleeps without the lock, so jobs can overlap. The large job's longer stay gives
                // small ones time to start beside it.
                std::this_thread::sleep_for(std::chrono::milliseconds(mem >= budget / 2 ? 30 : 2));
                std::lock_guard<std::mutex> lock(w.m);
                w.held -= mem, --w.running;
                if (mem > budget) w.hugeRunning = false;
                if (mem >= budget / 2) w.largeRunning = false;
              },
              {});
}

TEST(JobPool, RunningJobsStayWithinTheBudgetAndSmallOnesRunBesideALargeOne) {
  // Budget 100 MB: one job of 60, others of 10-30.
  std::vector<std::size_t> sizes = {60, 30, 30, 20};
  for (int i = 0; i < 20; ++i) sizes.push_back(10);
  const auto jobs = jobsOf(sizes);
  Watch w;
  std::size_t finished = 0;
  // A first run with empty jobs checks that completion is reported once for each of the 24 jobs.
  cg::runJobs(
      jobs, 6, 100 * cg::MB, [&](std::size_t) {}, [&](std::size_t) { ++finished; });
  EXPECT_EQ(finished, jobs.size());
  runWatched(jobs, 100 * cg::MB, w);
  // The limit matters here: the six largest jobs together would hold 60 + 30 + 30 + 20 + 10 + 10 =
  // 160 MB.
  EXPECT_LE(w.peakHeld, 100 * cg::MB);
  EXPECT_GT(w.besideLarge, 0u);
  EXPECT_GT(w.peakRunning, 1u);
}

TEST(JobPool, AJobLargerThanTheBudgetRunsAlone) {
  const auto jobs = jobsOf({150, 10, 10, 10, 10, 10});
  Watch w;
  runWatched(jobs, 100 * cg::MB, w);
  EXPECT_FALSE(w.hugeShared);
}

TEST(JobPool, TheFirstErrorIsRethrownAndNoFurtherJobStarts) {
  auto jobs = jobsOf(std::vector<std::size_t>(50, 10));
  std::mutex m;
  std::size_t started = 0;
  try {
    // With one worker and equal jobs the order is fixed: jobs 0 to 2 succeed and job 3 throws, so
    // exactly four have started.
    cg::runJobs(jobs, 1, 100 * cg::MB,
                [&](std::size_t i) {
                  std::lock_guard<std::mutex> lock(m);
                  ++started;
                  if (i == 3) throw std::runtime_error("job3 failed");
                },
                {});
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "job3 failed");
  }
  EXPECT_EQ(started, 4u);
}

}  // namespace
