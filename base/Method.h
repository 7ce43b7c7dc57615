// A method reference: an object pointer and a plain function pointer.
// Two words, trivially copyable, comparable, no allocation: the type of every
// event slot, input method, start handler and saved handler in the program.
#pragma once

#include <cstdint>

template <class Sig> struct TMethod;

template <class R, class... A>
struct TMethod<R(A...)> {
    using Code = R (*)(void* self, A... args);

    Code code = nullptr;
    void* object = nullptr;

    // Function pointers below 64K are never real code; treat them as unset,
    // so a zero-filled or half-written reference reads as "not linked".
    bool IsSet() const { return reinterpret_cast<uintptr_t>(code) > 0xFFFF; }
    explicit operator bool() const { return IsSet(); }

    R operator()(A... args) const { return code(object, args...); }

    bool operator==(const TMethod& o) const { return code == o.code && object == o.object; }
    bool operator!=(const TMethod& o) const { return !(*this == o); }

    // Bind a member function known at compile time: Of<&T::Fn>(obj).
    template <auto M, class T>
    static TMethod Of(T* obj) {
        TMethod m;
        m.code = &Thunk<T, M>;
        m.object = obj;
        return m;
    }

    // Bind a free function that takes the object pointer itself.
    static TMethod Raw(Code fn, void* obj) {
        TMethod m;
        m.code = fn;
        m.object = obj;
        return m;
    }

private:
    template <class T, auto M>
    static R Thunk(void* self, A... args) {
        return (static_cast<T*>(self)->*M)(args...);
    }
};
