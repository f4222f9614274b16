#pragma once
// The last failures of system calls, kept for the diagnostic report: a fixed array written
// only when a call fails, so it costs nothing while the program is idle. No Windows header.
#include <cstddef>
#include <cstdint>

namespace sonaro {

struct FailureEntry {
    const char* call = nullptr;  // the call's name, a literal
    uint32_t code = 0;           // the error code it gave
    uint64_t when = 0;           // milliseconds since the system started
};

class FailureRing {
public:
    static constexpr size_t kCapacity = 32;

    void Note(const char* call, uint32_t code, uint64_t when) {
        entries_[next_] = FailureEntry{call, code, when};
        next_ = (next_ + 1) % kCapacity;
        if (count_ < kCapacity) ++count_;
    }
    size_t Count() const { return count_; }
    // 0 is the most recent failure.
    const FailureEntry& Recent(size_t index) const {
        return entries_[(next_ + kCapacity - 1 - index % kCapacity) % kCapacity];
    }

private:
    FailureEntry entries_[kCapacity];
    size_t next_ = 0;
    size_t count_ = 0;
};

inline FailureRing RecentFailures;

}  // namespace sonaro
