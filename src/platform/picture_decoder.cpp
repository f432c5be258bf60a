/*
 * Decodes queued picture files on a worker thread, which the first Submit starts, one job at a
 * time in queue order; Finish instead decodes a job that is still waiting on the calling thread.
 * Job states change only under mutex_, and moving a job from kWaiting to kDecoding claims it, so
 * no job is decoded twice.
 */
#include "platform/picture_decoder.h"

#include <utility>  // move

namespace qel {

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workWaiting_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::shared_ptr<PictureDecoder::Job> PictureDecoder::Submit(std::vector<uint8_t> bytes) {
  auto job = std::make_shared<Job>();
  job->bytes = std::move(bytes);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
    if (ownThread_ && !thread_.joinable()) thread_ = std::thread([this] { Work(); });
  }
  workWaiting_.notify_one();
  return job;
}

bool PictureDecoder::Done(const Job& job) {
  std::lock_guard<std::mutex> lock(mutex_);
  return job.state == Job::State::kDone;
}

void PictureDecoder::Finish(Job& job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (job.state == Job::State::kWaiting) {
    // Taken from the thread: it skips a job that is no longer waiting.
    job.state = Job::State::kDecoding;
    lock.unlock();
    DecodeJob(job);
    lock.lock();
    job.state = Job::State::kDone;
    return;
  }
  jobDone_.wait(lock, [&] { return job.state == Job::State::kDone; });
}

void PictureDecoder::DecodeJob(Job& job) {
  job.ok = DecodeImage(job.bytes, &job.image);
  // The file bytes are freed once decoding is over, whether or not it succeeded.
  job.bytes.clear();
  job.bytes.shrink_to_fit();
}

void PictureDecoder::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    workWaiting_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    // Checked before the queue, so queued jobs are left undecoded and stay kWaiting.
    if (stopping_) return;
    std::shared_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    // A job that Finish already claimed is still in the queue and is simply dropped here.
    if (job->state != Job::State::kWaiting) continue;
    job->state = Job::State::kDecoding;
    lock.unlock();
    DecodeJob(*job);
    lock.lock();
    job->state = Job::State::kDone;
    jobDone_.notify_all();
  }
}

}  // namespace qel
