// A schema's list of its elements: one row per element member, in the order
// the schema's constructor makes them. The destructor frees them in the
// reverse order and the finishing step walks it; so do the tests, which
// therefore cover an element as soon as it has its row.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

#include "runtime/Win.h"

// One object per element class: its address tells the classes apart, with
// no run-time type information.
template <class T>
inline constexpr char kElementClass = 0;

// What a row does with its member, a std::unique_ptr<T>: one set per class.
template <class T>
struct TElementSlot {
    static std::unique_ptr<T>& Of(void* slot) { return *static_cast<std::unique_ptr<T>*>(slot); }
    static void* Object(void* slot) { return Of(slot).get(); }
    static TZKWin* Window(void* slot) {
        if constexpr (std::is_base_of_v<TZKWin, T>)
            return Of(slot).get();
        else
            return nullptr;
    }
    static void Free(void* slot) { Of(slot).reset(); }
};

template <class Schema>
struct TSchemaElement {
    const char* name;       // the member's
    const char* className;  // the element's
    const void* classId;    // &kElementClass<the element's class>
    void* (*slot)(Schema&);  // the member
    void* (*object)(void* slot);
    TZKWin* (*window)(void* slot);
    void (*free)(void* slot);

    // The element, null before it is made and once it is freed.
    void* Object(Schema& s) const { return object(slot(s)); }
    // The same, for an element with a window; else null.
    TZKWin* Window(Schema& s) const { return window(slot(s)); }
    void Free(Schema& s) const { free(slot(s)); }
    // The element, when it is of class T exactly.
    template <class T>
    T* As(Schema& s) const {
        return classId == &kElementClass<T> ? static_cast<T*>(Object(s)) : nullptr;
    }
};

template <class Schema>
struct TSchemaElements {
    const TSchemaElement<Schema>* first;
    std::size_t count;
    const TSchemaElement<Schema>* begin() const { return first; }
    const TSchemaElement<Schema>* end() const { return first + count; }
};

// The row of member M, a std::unique_ptr<T>; SCHEMA_ELEMENT writes it from
// the class and the member, so that the names are the compiler's.
template <class Schema, class T, std::unique_ptr<T> Schema::*M>
constexpr TSchemaElement<Schema> SchemaElementRow(const char* name, const char* className) {
    return {name,
            className,
            &kElementClass<T>,
            [](Schema& s) -> void* { return &(s.*M); },
            &TElementSlot<T>::Object,
            &TElementSlot<T>::Window,
            &TElementSlot<T>::Free};
}
#define SCHEMA_ELEMENT(Schema, Class, member) \
    SchemaElementRow<Schema, Class, &Schema::member>(#member, #Class)

// Frees the elements, last row first.
template <class Schema>
void FreeElements(Schema& s, TSchemaElements<Schema> list) {
    for (std::size_t i = list.count; i-- > 0;) list.first[i].Free(s);
}
