#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <variant>

// What a core function gives back at a library's edge: its value, or the
// failure, never an exception. The failure holds the message exactly as the
// user is shown it and what it concerns (a line of a file, a field), so that a
// window can show and mark it without knowing how the core found it.
namespace common {

// The failure of most functions: the message, and the line of the file it
// concerns (1-based; 0 when it concerns no one line).
struct Failure {
    QString message;
    int line = 0;
    bool operator==(const Failure&) const = default;
};

template <class T, class E = Failure> class [[nodiscard]] Outcome {
public:
    Outcome(T value) : v_(std::in_place_index<0>, std::move(value)) { }
    Outcome(E failure) : v_(std::in_place_index<1>, std::move(failure)) { }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<0>(v_); }
    T& value() & { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const E& failure() const { return std::get<1>(v_); }
    // Null when there is a value.
    const E* failureIf() const { return std::get_if<1>(&v_); }

private:
    std::variant<T, E> v_;
};

// For functions that give back nothing but may fail (a writer).
template <class E> class [[nodiscard]] Outcome<void, E> {
public:
    Outcome() = default;
    Outcome(E failure) : failure_(std::move(failure)) { }

    bool ok() const { return !failure_; }
    explicit operator bool() const { return ok(); }
    const E& failure() const { return *failure_; }
    const E* failureIf() const { return failure_ ? &*failure_ : nullptr; }

private:
    std::optional<E> failure_;
};

using Status = Outcome<void>;

} // namespace common
