/*
 * Builds exceptions that keep their message both as given and in UTF-8, and turns failed
 * assertions into EAssertionFailed.
 */
#include "platform/Exceptions.h"

namespace quoril {

Exception::Exception(UnicodeString message) : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

void Assert(bool condition, const char* unit, int line) {
    if (condition) return;
    throw EAssertionFailed(FormatMessage(u"%s (%s, line %d)", {line}, {u"Assertion failure", FromUtf8(unit)}));
}

}  // namespace quoril
