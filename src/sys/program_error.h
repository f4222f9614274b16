#pragma once
// The one kind of error the program raises on purpose: it ends the running message
// handler and is shown in the application's standard error box, after which the program
// runs on.
#include <exception>
#include <string>

namespace sonaro {

class ProgramError : public std::exception {
public:
    explicit ProgramError(std::wstring message) : message_(std::move(message)) {}
    const std::wstring& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return "sonaro::ProgramError"; }

private:
    std::wstring message_;
};

}  // namespace sonaro
