// The exception classes of the platform layer. Every one carries its message as UTF-16 text;
// what() gives the same text in UTF-8.
#pragma once

#include "platform/Types.h"

#include <exception>
#include <string>

namespace quoril {

class Exception : public std::exception {
public:
    explicit Exception(UnicodeString message);
    const UnicodeString& Message() const { return message_; }
    /// The class name shown by diagnostics, e.g. "EStringListError".
    virtual const char* ClassName() const { return "Exception"; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    UnicodeString message_;
    std::string utf8_;
};

#define QUORIL_DECLARE_EXCEPTION(Name)                                      \
    class Name : public Exception {                                         \
    public:                                                                 \
        using Exception::Exception;                                         \
        const char* ClassName() const override { return #Name; }           \
    }

/// Index out of range and other misuse of a string list.
QUORIL_DECLARE_EXCEPTION(EStringListError);
/// Assign from an object that cannot be copied ("Cannot assign a %s to a %s").
QUORIL_DECLARE_EXCEPTION(EConvertError);
/// An operation that the object's state does not allow ("Control '%s' has no parent window").
QUORIL_DECLARE_EXCEPTION(EInvalidOperation);
/// A failed assertion, formatted "%s (%s, line %d)".
QUORIL_DECLARE_EXCEPTION(EAssertionFailed);
/// The system clipboard could not be used ("Cannot open clipboard: %s").
QUORIL_DECLARE_EXCEPTION(EClipboardException);
/// A stored window description that cannot be read.
QUORIL_DECLARE_EXCEPTION(EReadError);

#undef QUORIL_DECLARE_EXCEPTION

/// Raises EAssertionFailed with "Assertion failure (<unit>, line <line>)" when condition is false.
void Assert(bool condition, const char* unit, int line);

}  // namespace quoril
