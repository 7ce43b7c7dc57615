// This program throws nothing and catches nothing. The C++ runtime's own
// error paths (a string too long, memory exhausted) would throw, and with them
// come the unwinder, the exception classes, a demangler for the default
// terminate handler's message and, under the unwinder, the posix thread
// layer: well over 100 KB. Ending at once does the same job.
#include <cstdlib>
#include <new>

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

namespace std {
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
}  // namespace std

// The library's operator new throws bad_alloc and its nothrow form catches
// it; these replacements end the program instead or give null, and call no
// new-handler (the program installs none).
void* operator new(std::size_t size) {
    if (void* p = std::malloc(size ? size : 1)) return p;
    std::abort();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size ? size : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

// The library's own copy of std::string is built with exceptions: its members
// rethrow, and each carries an unwind entry that the linker keeps, and with it
// every member, used or not. Instantiated here, without exceptions, the string
// has neither and the linker drops the members nobody calls.
#include <string>
template class std::basic_string<char>;
