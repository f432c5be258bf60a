// Decoding picture files on a thread of its own, so that loading a picture never stalls a frame.
//
// A picture handed over is decoded in the order it came, one at a time. Whoever needs the pixels
// asks for them with Finish: a picture not yet started is then decoded at once on the asking
// thread (what a frame needs comes before what it may need later), one being decoded is waited
// for. The pixels are therefore the same whenever they are asked for; only the waiting differs.
#pragma once

#include <condition_variable>  // the thread waits for work, a caller for a picture
#include <cstdint>             // file bytes
#include <deque>               // pictures waiting
#include <memory>              // jobs shared between the thread and the picture
#include <mutex>               // the queue and the jobs' state
#include <thread>              // the decoding thread
#include <vector>              // file bytes

#include "platform/image_codec.h"

namespace qel {

class PictureDecoder {
 public:
  struct Job {
    std::vector<uint8_t> bytes;  // dropped once decoded
    DecodedImage image;
    bool ok = false;
    enum class State { kWaiting, kDecoding, kDone } state = State::kWaiting;
  };

  // `ownThread` false decodes nothing ahead: every picture is decoded when Finish asks for it.
  explicit PictureDecoder(bool ownThread = true) : ownThread_(ownThread) {}
  ~PictureDecoder();  // the picture being decoded is finished first; those waiting are dropped
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a file's bytes; the thread starts with the first picture.
  std::shared_ptr<Job> Submit(std::vector<uint8_t> bytes);
  // Whether the job's pixels are ready (Finish then returns at once).
  bool Done(const Job& job);
  // Makes sure the job is decoded: decodes it here when the thread has not started it yet, else
  // waits for the thread. Afterwards `ok` and `image` may be read and taken.
  void Finish(Job& job);

 private:
  void Work();
  static void DecodeJob(Job& job);

  std::mutex mutex_;
  std::condition_variable workWaiting_, jobDone_;
  std::deque<std::shared_ptr<Job>> queue_;
  bool ownThread_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qel
