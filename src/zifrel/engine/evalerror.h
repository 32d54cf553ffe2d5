#pragma once

#include <QString>
#include <exception>

namespace zifrel {

// A failed evaluation: the message text the user sees (before the full-stop
// rule) and, for errors of the formula language, its error number (0 else).
class EvalError : public std::exception {
public:
    explicit EvalError(QString message, int number = 0)
        : message_(std::move(message)), number_(number)
    {
    }
    const QString& message() const noexcept { return message_; }
    int number() const noexcept { return number_; }
    const char* what() const noexcept override { return "zifrel evaluation error"; }

private:
    QString message_;
    int number_;
};

} // namespace zifrel
