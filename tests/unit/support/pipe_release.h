// PipeRelease: opens both ends of a named pipe after a delay unless it is dismissed
// first. A reader that wrongly waits on the pipe is set free, so such a fault
// shows as a failed check (fired() is true) instead of a test that never ends.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ks::test {

class PipeRelease {
public:
    explicit PipeRelease(std::string hostPath, std::chrono::milliseconds after = std::chrono::seconds(3))
        : path_(std::move(hostPath)), thread_([this, after] { run(after); }) {}
    ~PipeRelease() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            dismissed_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    PipeRelease(const PipeRelease&) = delete;
    PipeRelease& operator=(const PipeRelease&) = delete;

    // Whether the delay ran out: someone was (or could have been) waiting on the pipe.
    bool fired() const { return fired_; }

private:
    void run(std::chrono::milliseconds after) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (wake_.wait_for(lock, after, [this] { return dismissed_; })) return;
        fired_ = true;
        // A waiting writer's open returns once a reader comes, a waiting reader's once a
        // writer comes (it then reads the end).
        const int reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) ::close(writer);
        if (reader >= 0) ::close(reader);
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool dismissed_ = false;
    std::atomic<bool> fired_{false};
    std::thread thread_;
};

}  // namespace ks::test
