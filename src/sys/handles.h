/*
 * Each owner holds one handle and closes it through its Traits when it is reset, replaced by a
 * move or destroyed. Traits give the handle type, its null value and the call that closes it. The
 * owner never copies and never closes a null handle. Kernel handles, registry keys, icons, GDI
 * objects and menus each have their own traits. Registry keys close through the seams, so a test
 * can watch each close.
 */
#pragma once
// Owners for the handles the program holds, so that no return path leaks one.
#include <windows.h>

#include <utility>

#include "sys/seams.h"

namespace sonaro {

// Traits must supply Handle, a static Null() and a static Close(Handle); Close is called only on a
// handle that differs from Null().
template <typename Traits>
class UniqueResource {
public:
    using Handle = typename Traits::Handle;
    UniqueResource() = default;
    explicit UniqueResource(Handle h) : handle_(h) {}
    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : handle_(std::exchange(other.handle_, Traits::Null())) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        // The handle held now is closed before the other's is taken. Assigning an owner to itself
        // leaves it as it was.
        if (this != &other) reset(std::exchange(other.handle_, Traits::Null()));
        return *this;
    }
    ~UniqueResource() { reset(); }

    Handle get() const { return handle_; }
    // For calls that write a handle through an out-parameter: whatever was held is closed first,
    // so the call fills an empty owner and the old handle cannot leak.
    Handle* put() {
        reset();
        return &handle_;
    }
    explicit operator bool() const { return handle_ != Traits::Null(); }
    // Ownership passes to the caller, who must close the returned handle; the owner is left empty.
    Handle release() { return std::exchange(handle_, Traits::Null()); }
    void reset(Handle h = Traits::Null()) {
        if (handle_ != Traits::Null()) Traits::Close(handle_);
        handle_ = h;
    }

private:
    Handle handle_ = Traits::Null();
};

// CreateFile's failure (INVALID_HANDLE_VALUE) as the null handle that the owners test for.
inline HANDLE FileOrNull(HANDLE file) { return file == INVALID_HANDLE_VALUE ? nullptr : file; }

// Null is nullptr only: a CreateFile result must pass through FileOrNull first, or
// INVALID_HANDLE_VALUE would count as held and be given to CloseHandle.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { ::CloseHandle(h); }
};

struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle Null() { return nullptr; }
    // Closed through seams::Registry rather than directly, so a test that replaces CloseKey sees
    // each key the program lets go.
    static void Close(Handle h) { seams::Registry.CloseKey(h); }
};

struct IconTraits {
    using Handle = HICON;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { ::DestroyIcon(h); }
};

// Fonts, bitmaps and the other objects DeleteObject releases.
template <typename GdiObject>
struct GdiObjectTraits {
    using Handle = GdiObject;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};

struct MenuTraits {
    using Handle = HMENU;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { ::DestroyMenu(h); }
};

using UniqueHandle = UniqueResource<KernelHandleTraits>;
using UniqueHKey = UniqueResource<RegistryKeyTraits>;
using UniqueIcon = UniqueResource<IconTraits>;
using UniqueFont = UniqueResource<GdiObjectTraits<HFONT>>;
using UniqueMenu = UniqueResource<MenuTraits>;

}  // namespace sonaro
