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
