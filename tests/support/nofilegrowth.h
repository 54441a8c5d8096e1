#pragma once

#include <csignal>
#include <sys/resource.h>

namespace quorvel::test {

/// While it lives, no file of this process (or of the processes it starts) can grow: every write
/// that would make a file longer fails, as it does on a full disk.
class NoFileGrowth {
public:
    NoFileGrowth()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full = saved_;
        full.rlim_cur = 0;
        active_ = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~NoFileGrowth()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, savedSignal_);
    }
    NoFileGrowth(const NoFileGrowth &) = delete;
    NoFileGrowth &operator=(const NoFileGrowth &) = delete;

    [[nodiscard]] bool active() const { return active_; }

private:
    rlimit saved_ {};
    void (*savedSignal_)(int) = nullptr;
    bool active_ = false;
};

} // namespace quorvel::test
