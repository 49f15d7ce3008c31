// Faults and results. A SourceFault says what is wrong and, when a source is
// (a data file, a set-up file, a TLE file, a key script, the command line),
// where; every reader and checker reports its faults in this one type, and
// every operation that can fail and say why (a port that cannot be claimed, a
// window that cannot be opened) returns a Result: its value, or the fault that
// kept it from one. A step that has nothing to tell but whether it worked
// gives a bool, a search that may find nothing an empty optional; the ends of
// the program are the ProgramExit and RuntimeError of platform.h.
//
// Messages echo parts of their sources; such text passes through ShownText
// (or the formatter), so a control character in a name never reaches the
// user's terminal as itself.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kiertola {

struct SourceFault {
    std::string file;     // the source as the user named it; empty: no source
    int line = 0;         // from 1 in a text; 0: none
    int record = -1;      // from 0 in a typed data file; -1: none (the whole file)
    std::string field;    // the field or key, when the fault is one field's
    std::string message;  // what is wrong
    bool operator==(const SourceFault&) const = default;
};

// "FILE:LINE: MESSAGE", "FILE record R field F: MESSAGE", "FILE: MESSAGE",
// with control characters and bytes that are not UTF-8 escaped.
std::string FormatFault(const SourceFault& fault);

// A fault of no particular place: the message only.
inline SourceFault Fault(std::string message) {
    SourceFault f;
    f.message = std::move(message);
    return f;
}

// The text of a UTF-8 message with the C0 and C1 control characters, DEL
// and any byte that is not part of a UTF-8 sequence written as \xNN.
std::string EscapeControls(std::string_view utf8);
// A text of a source quoted for a message: "text", escaped as above.
std::string ShownText(std::string_view utf8);

// The value of an operation, or the fault that kept it from one.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(SourceFault fault) : fault_(std::move(fault)) {}

    explicit operator bool() const { return value_.has_value(); }
    bool ok() const { return value_.has_value(); }

    // The value; only of a result that holds one.
    const T& value() const& { return value_.value(); }
    T& value() & { return value_.value(); }
    T&& value() && { return std::move(value_.value()); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    template <class U>
    T value_or(U&& fallback) const& {
        return value_ ? *value_ : static_cast<T>(std::forward<U>(fallback));
    }

    // The fault; empty when the result holds a value.
    const SourceFault& fault() const { return fault_; }

private:
    std::optional<T> value_;
    SourceFault fault_;
};

// The result of an operation that gives no value: success, or its fault.
template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(SourceFault fault) : fault_(std::move(fault)), failed_(true) {}

    explicit operator bool() const { return !failed_; }
    bool ok() const { return !failed_; }
    const SourceFault& fault() const { return fault_; }

private:
    SourceFault fault_;
    bool failed_ = false;
};

}  // namespace kiertola
