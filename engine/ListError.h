// The one error the tag list and its text column raise: an index outside the list, or a list
// that would outgrow what it can address. The text is plain ASCII, so that an owner with
// exception classes of its own can pass it on word for word.
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace quoril {

class ListError : public std::exception {
public:
    explicit ListError(std::u16string message) : message_(std::move(message)) {
        for (const char16_t c : message_) what_.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    }
    const std::u16string& Message() const { return message_; }
    const char* what() const noexcept override { return what_.c_str(); }

    /// "List index out of bounds (index)"
    static ListError Index(int64_t index) { return ListError(u"List index out of bounds (" + Number(index) + u")"); }
    /// "List capacity out of bounds (count)"
    static ListError Capacity(int64_t count) {
        return ListError(u"List capacity out of bounds (" + Number(count) + u")");
    }

private:
    static std::u16string Number(int64_t n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    }

    std::u16string message_;
    std::string what_;
};

}  // namespace quoril
