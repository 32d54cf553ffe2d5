#pragma once

#include <QString>
#include <stdexcept>

namespace tarvo {

// A number text that could not be converted; the message is the user's text
// (UTF-8 in what()).
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message)
    {
    }
    QString message() const { return message_; }

private:
    QString message_;
};

} // namespace tarvo
