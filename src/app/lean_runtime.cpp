// Linked into sonaro.exe only. The standard library reports a broken precondition (a length
// beyond max_size, an allocation that cannot be made) through these functions; its own
// versions construct std::logic_error and friends, which drag the reference-counted string
// implementation and std::random_device (over 80 KiB) into a program that has no use for
// them. The program cannot recover from any of these conditions, so it ends at once,
// as the default would for an exception that nobody catches.
#include <cstdlib>

namespace std {

[[noreturn]] void __throw_bad_alloc() { std::abort(); }
[[noreturn]] void __throw_bad_array_new_length() { std::abort(); }
[[noreturn]] void __throw_length_error(const char*) { std::abort(); }
[[noreturn]] void __throw_logic_error(const char*) { std::abort(); }
[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }

}  // namespace std

// The runtime's default handler for an uncaught exception prints the demangled type name,
// which links a whole demangler into the program. Nothing escapes the message handlers, so a
// plain abort does.
namespace __gnu_cxx {
[[noreturn]] void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// The runtime's unwinder and exception allocator guard their tables with these few thread
// functions. The library that implements them for the compiler (winpthreads) would bring its
// whole thread machinery, some 30 KiB, into a program that starts no thread of its own; these
// are the same calls on the system's own primitives. The system's worker threads that call into
// the program (sound notifications) never throw, so a thread's exception record is never freed
// at its end: there is none.
#include <windows.h>

#include <cstdint>

namespace {

// A mutex word holds -1 until first locked (the static initialiser's value), then the address
// of its critical section.
constexpr intptr_t kMutexNotMadeYet = -1;

CRITICAL_SECTION* SectionOf(intptr_t* mutex) {
    const intptr_t now = *mutex;
    if (now != kMutexNotMadeYet && now != 0) return reinterpret_cast<CRITICAL_SECTION*>(now);
    auto* made = static_cast<CRITICAL_SECTION*>(HeapAlloc(GetProcessHeap(), 0, sizeof(CRITICAL_SECTION)));
    if (!made) std::abort();
    InitializeCriticalSection(made);
    void* const before = InterlockedCompareExchangePointer(reinterpret_cast<void* volatile*>(mutex), made,
                                                           reinterpret_cast<void*>(now));
    if (before == reinterpret_cast<void*>(now)) return made;
    // Another thread made it first.
    DeleteCriticalSection(made);
    HeapFree(GetProcessHeap(), 0, made);
    return static_cast<CRITICAL_SECTION*>(before);
}

}  // namespace

extern "C" {

int pthread_once(long* once, void (*run)(void)) {
    // 0: not run; 1: running; 2: done. Later callers wait until the first has finished.
    if (InterlockedCompareExchange(once, 1, 0) == 0) {
        run();
        InterlockedExchange(once, 2);
        return 0;
    }
    while (InterlockedCompareExchange(once, 2, 2) != 2) Sleep(0);
    return 0;
}

int pthread_key_create(unsigned* key, void (*)(void*)) {
    const DWORD index = TlsAlloc();
    if (index == TLS_OUT_OF_INDEXES) return 11;  // EAGAIN
    *key = index;
    return 0;
}
int pthread_key_delete(unsigned key) { return TlsFree(key) ? 0 : 22; }  // EINVAL
void* pthread_getspecific(unsigned key) { return TlsGetValue(key); }
int pthread_setspecific(unsigned key, const void* value) { return TlsSetValue(key, const_cast<void*>(value)) ? 0 : 22; }

int pthread_mutex_init(intptr_t* mutex, const unsigned*) {
    *mutex = kMutexNotMadeYet;
    return 0;
}
int pthread_mutex_lock(intptr_t* mutex) {
    EnterCriticalSection(SectionOf(mutex));
    return 0;
}
int pthread_mutex_unlock(intptr_t* mutex) {
    LeaveCriticalSection(SectionOf(mutex));
    return 0;
}
int pthread_mutex_destroy(intptr_t* mutex) {
    const intptr_t now = *mutex;
    if (now != kMutexNotMadeYet && now != 0) {
        DeleteCriticalSection(reinterpret_cast<CRITICAL_SECTION*>(now));
        HeapFree(GetProcessHeap(), 0, reinterpret_cast<void*>(now));
    }
    *mutex = kMutexNotMadeYet;
    return 0;
}

}  // extern "C"
