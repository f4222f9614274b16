#pragma once
// Owner of one reference to a COM object. mingw-w64 has neither ATL nor WRL, and the program
// needs no more than this: copy adds a reference, destruction and reset release it.
#include <unknwn.h>

#include <utility>

namespace sonaro {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    // One assignment for copy and move: the argument is the copy (or the moved-from value).
    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }
    [[gnu::always_inline]] ~ComPtr() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // For calls that return a new reference through an out-parameter.
    T** put() {
        reset();
        return &p_;
    }
    void** put_void() { return reinterpret_cast<void**>(put()); }

    // Inline at every use: an out-of-line copy per interface type costs more than the call.
    [[gnu::always_inline]] void reset() {
        // Forget first: a Release that calls back into its owner finds the pointer gone.
        if (p_) std::exchange(p_, nullptr)->Release();
    }

private:
    T* p_ = nullptr;
};

}  // namespace sonaro
