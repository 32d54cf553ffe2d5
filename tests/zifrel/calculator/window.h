#pragma once

#include "calculator.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <ostream>

namespace zifrel {
// Readable modes and languages in GoogleTest failure messages.
inline void PrintTo(InputMode mode, std::ostream* os)
{
    static const char* const names[] = {"Keypad", "Edit", "Power"};
    *os << names[int(mode)];
}
inline void PrintTo(Language language, std::ostream* os)
{
    *os << (language == Language::German ? "German" : "English");
}
} // namespace zifrel

// A stand-in for the calculator window: applies each Effect the way the real
// window does and records what the user would see.
struct FakeWindow {
    zifrel::Calculator calc;
    QString input;
    QString subtotal;        // EditFormel of the subtotal window
    QString subtotalCaption; // its Label1
    QStringList messages;    // message boxes, "kind: text"
    QString errorBox;        // last general error report (raw text)
    std::optional<zifrel::VatFigures> vat;
    bool readOnly = true;
    bool indicator = false;
    bool rounding = false;

    explicit FakeWindow(const QLocale& locale = QLocale(QLocale::German, QLocale::Germany))
        : calc(locale)
    {
        apply(calc.formShow());
    }

    void apply(const zifrel::Effect& e)
    {
        if (e.input)
            input = *e.input;
        if (e.inputReadOnly)
            readOnly = *e.inputReadOnly;
        if (e.indicatorVisible)
            indicator = *e.indicatorVisible;
        if (e.rounding)
            rounding = *e.rounding;
        if (e.subtotalCaption)
            subtotalCaption = *e.subtotalCaption;
        if (e.subtotal)
            subtotal = *e.subtotal;
        if (e.message) {
            // In the order of common::MessageKind.
            static const char* kinds[] = {"error", "warning", "info", "plain", "failure"};
            messages << QString::fromLatin1(kinds[int(e.message->kind)]) + QStringLiteral(": ") + e.message->text;
        }
        if (e.errorReport)
            errorBox = *e.errorReport;
        vat = e.vat;
    }

    FakeWindow& press(zifrel::Key key)
    {
        apply(calc.press(key, input));
        return *this;
    }

    FakeWindow& press(std::initializer_list<zifrel::Key> keys)
    {
        for (zifrel::Key k : keys)
            press(k);
        return *this;
    }

    // Types text: digit keys in keypad mode, straight into the line in edit mode.
    FakeWindow& type(const QString& text)
    {
        if (!readOnly) {
            input += text;
            return *this;
        }
        for (const QChar c : text) {
            if (c == QLatin1Char('.'))
                press(zifrel::Key::Point);
            else
                press(static_cast<zifrel::Key>(int(zifrel::Key::Digit0) + c.digitValue()));
        }
        return *this;
    }

    FakeWindow& toggleRounding(bool on)
    {
        rounding = on;
        apply(calc.setRounding(on, input));
        return *this;
    }
};
