#pragma once

#include "zifrel/calculator/calculator.h"
#include "zifrel/calculator/effectview.h"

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
struct FakeWindow : zifrel::EffectView {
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

    // `vat` holds the VAT window of the last effect only.
    void apply(const zifrel::Effect& e)
    {
        vat.reset();
        zifrel::applyEffect(e, *this);
    }

    void setInput(const QString& text) override { input = text; }
    void insertInput(const QString& text) override { input += text; } // the caret is at the end
    void setInputReadOnly(bool on) override { readOnly = on; }
    void setIndicatorVisible(bool on) override { indicator = on; }
    void setRoundingSwitch(bool on) override { rounding = on; }
    void setSubtotalCaption(const QString& caption) override { subtotalCaption = caption; }
    void showSubtotal(const QString& value) override { subtotal = value; }
    void showMessage(const zifrel::Message& message) override
    {
        // In the order of common::MessageKind.
        static const char* kinds[] = {"error", "warning", "info", "plain", "failure"};
        messages << QString::fromLatin1(kinds[int(message.kind)]) + QStringLiteral(": ")
                + message.text;
    }
    void reportError(const QString& text) override { errorBox = text; }
    void showVat(const zifrel::VatFigures& figures) override { vat = figures; }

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
