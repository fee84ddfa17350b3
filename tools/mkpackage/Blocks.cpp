// mkpackage: cutting the entries into blocks, encoding them on every core
// and writing them in order. A block's result waits until the blocks in
// front of it are written; the workers stay a few blocks ahead at most, so
// memory holds a bounded number of blocks whatever the payload's size.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Crc32.h"
#include "PackCodec.h"
#include "Builder.h"

namespace {

const uint64_t kLarge = kPackBlockLimit / 2;

struct TResult {
  bool done = false;
  std::string error;
  std::string stored;  // encoded bytes, or the block's own bytes when stored
  uint32_t codec = codecStored;
};

// Reads the block's pieces into raw.
std::string ReadPieces(const std::vector<TPkgJob>& jobs, const TPkgBlockPlan& plan,
                       std::string& raw) {
  raw.resize((size_t)plan.size);
  size_t at = 0;
  for (const TPkgPiece& piece : plan.pieces) {
    const TPkgJob& job = jobs[piece.job];
    if (job.bytes) {
      raw.replace(at, (size_t)piece.size, *job.bytes, (size_t)piece.offset, (size_t)piece.size);
    } else {
      TPkgFile in;
      if (!PkgOpenRead(job.path, in)) return job.origin + ": cannot open " + job.path;
      bool sameSize = PkgSize(in) == (int64_t)job.size;
      bool ok = sameSize && PkgSeek(in, piece.offset) && PkgReadAll(in, &raw[at], (int64_t)piece.size);
      PkgClose(in);
      if (!sameSize) return job.origin + ": " + job.path + " changed its size during the build";
      if (!ok) return job.origin + ": cannot read " + job.path;
    }
    at += (size_t)piece.size;
  }
  return "";
}

void Encode(const std::vector<TPkgJob>& jobs, const TPkgBlockPlan& plan, const TPackCompression& c,
            TResult& r) {
  std::string raw;
  r.error = ReadPieces(jobs, plan, raw);
  if (!r.error.empty()) return;
  std::string encoded;
  if (!PackEncodeBlock(c, (const uint8_t*)raw.data(), raw.size(), encoded, r.codec)) {
    r.error = "the compressor failed";
    return;
  }
  r.stored = r.codec == codecStored ? std::move(raw) : std::move(encoded);
}

// The shared state of the workers and the writer.
struct TQueue {
  TQueue(const std::vector<TPkgJob>& j, const std::vector<TPkgBlockPlan>& p,
         const TPackCompression& comp, size_t a)
      : jobs(j), plans(p), c(comp), ahead(a), results(p.size()) {}
  const std::vector<TPkgJob>& jobs;
  const std::vector<TPkgBlockPlan>& plans;
  const TPackCompression& c;
  size_t ahead;
  std::vector<TResult> results;
  std::mutex m;
  std::condition_variable cv;
  size_t next = 0, written = 0;
  bool stop = false;
};

void Work(TQueue& q) {
  for (;;) {
    size_t b;
    {
      std::unique_lock<std::mutex> lock(q.m);
      q.cv.wait(lock, [&] { return q.stop || q.next >= q.plans.size() || q.next < q.written + q.ahead; });
      if (q.stop || q.next >= q.plans.size()) return;
      b = q.next++;
    }
    TResult r;
    Encode(q.jobs, q.plans[b], q.c, r);
    r.done = true;
    std::lock_guard<std::mutex> lock(q.m);
    q.results[b] = std::move(r);
    q.cv.notify_all();
  }
}

// The last block each job's bytes reach, to count the files written.
std::vector<size_t> LastBlocks(const std::vector<TPkgBlockPlan>& plans, size_t jobs) {
  std::vector<size_t> last(jobs, 0);
  for (size_t b = 0; b < plans.size(); ++b)
    for (const TPkgPiece& p : plans[b].pieces) last[p.job] = b;
  return last;
}

}  // namespace

std::vector<TPkgBlockPlan> PkgPlanBlocks(const std::vector<TPkgJob>& jobs) {
  std::vector<TPkgBlockPlan> plans;
  TPkgBlockPlan current{{}, 0};
  auto close = [&] {
    if (!current.pieces.empty()) plans.push_back(current);
    current = TPkgBlockPlan{{}, 0};
  };
  for (size_t j = 0; j < jobs.size(); ++j) {
    uint64_t size = jobs[j].size;
    if (j == 0 || size >= kLarge) {
      close();
      for (uint64_t at = 0; at < size; at += kPackBlockLimit) {
        uint64_t n = std::min(kPackBlockLimit, size - at);
        plans.push_back(TPkgBlockPlan{{TPkgPiece{j, at, n}}, n});
      }
      continue;
    }
    if (current.size + size > kPackBlockLimit) close();
    if (size) current.pieces.push_back(TPkgPiece{j, 0, size});
    current.size += size;
  }
  close();
  return plans;
}

std::string PkgWriteBlocks(const TPkgFile& out, const std::vector<TPkgJob>& jobs,
                           const TPackCompression& c, unsigned threads, TPkgBlockStep step,
                           TPackIndex& index, TPkgBlocksDone& done) {
  done = TPkgBlocksDone{0, 0, 0};
  std::vector<TPkgBlockPlan> plans = PkgPlanBlocks(jobs);
  uint64_t stream = 0;
  for (const TPkgJob& job : jobs) {
    index.entries.push_back(TPackEntry{job.name, stream, job.size});
    stream += job.size;
  }
  std::vector<size_t> last = LastBlocks(plans, jobs.size());
  threads = std::max(1u, std::min<unsigned>(threads, (unsigned)plans.size()));
  TQueue q(jobs, plans, c, (size_t)threads + 2);
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) workers.emplace_back(Work, std::ref(q));
  std::string error;
  size_t nextJob = 0;
  for (size_t b = 0; b < plans.size() && error.empty(); ++b) {
    TResult r;
    {
      std::unique_lock<std::mutex> lock(q.m);
      q.cv.wait(lock, [&] { return q.results[b].done; });
      r = std::move(q.results[b]);
      q.results[b] = TResult();
    }
    error = r.error;
    if (error.empty() && !PkgWrite(out, r.stored.data(), (int64_t)r.stored.size()))
      error = "cannot write the output";
    if (error.empty()) {
      index.blocks.push_back(TPackBlock{r.codec, r.stored.size(), plans[b].size,
                                        Crc32(0, r.stored.data(), r.stored.size()), 0, 0});
      done.bytesIn += plans[b].size;
      done.bytesOut += r.stored.size();
      while (nextJob < jobs.size() && (last[nextJob] <= b || jobs[nextJob].size == 0)) ++nextJob;
      done.files = nextJob;
      if (step) step(done);
    }
    std::lock_guard<std::mutex> lock(q.m);
    q.written = b + 1;
    if (!error.empty()) q.stop = true;
    q.cv.notify_all();
  }
  {
    std::lock_guard<std::mutex> lock(q.m);
    q.stop = true;
    q.cv.notify_all();
  }
  for (std::thread& w : workers) w.join();
  if (error.empty()) done.files = jobs.size();
  return error;
}
