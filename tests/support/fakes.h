/*
 * FakeDialogs appends a Shown record on each call before answering, so a test can check both the
 * order of dialogs and their contents. Each answer is dequeued first-in first-out from the queue
 * for its kind. FakePlatform returns its public fields as results and appends each request to a
 * list or counter.
 */
#pragma once

#include "common/core/dialogs.h"
#include "common/core/platform.h"

#include <QQueue>
#include <QStringList>
#include <optional>

namespace testing_support {

// Records every dialog shown and answers from queues. An empty queue answers
// "No" / Cancel.
class FakeDialogs : public common::Dialogs {
public:
    struct Shown {
        QString
            what; // "message", "question", "questionWithCancel", "askText", "openFile", "saveFile"
        // Only message() passes a real kind; every other dialog records Plain.
        common::MessageKind kind = common::MessageKind::Plain;
        QString text;    // message or question text, prompt, or folder
        // Empty for message and openFile.
        QString caption; // question/askText caption, or the proposed file name
    };
    QList<Shown> shown;
    QQueue<bool> questionAnswers;
    // One queue for three dialog kinds, so answers must be queued in call order across them. For
    // example, with "a.txt" then nullopt queued, an openFile gets "a.txt" and a following saveFile
    // gets nullopt, which reads as cancelled.
    QQueue<std::optional<QString>> textAnswers; // askText, openFile and saveFile
    QQueue<common::Choice> choiceAnswers;       // questionWithCancel; empty: Cancel

    void message(common::MessageKind kind, const QString& text) override
    {
        shown.append({QStringLiteral("message"), kind, text, {}});
    }
    bool question(const QString& text, const QString& caption) override
    {
        shown.append({QStringLiteral("question"), common::MessageKind::Plain, text, caption});
        // The record is appended first, so the dialog is logged even when no answer is queued.
        return questionAnswers.isEmpty() ? false : questionAnswers.dequeue();
    }
    common::Choice questionWithCancel(const QString& text, const QString& caption) override
    {
        shown.append(
            {QStringLiteral("questionWithCancel"), common::MessageKind::Plain, text, caption});
        return choiceAnswers.isEmpty() ? common::Choice::Cancel : choiceAnswers.dequeue();
    }
    std::optional<QString> askText(const QString& caption, const QString& prompt,
                                   const QString&) override
    {
        shown.append({QStringLiteral("askText"), common::MessageKind::Plain, prompt, caption});
        return nextText();
    }
    std::optional<QString> openFile(const QString& dir, const QString&) override
    {
        shown.append({QStringLiteral("openFile"), common::MessageKind::Plain, dir, {}});
        return nextText();
    }
    std::optional<QString> saveFile(const QString& dir, const QString& name,
                                    const QString&) override
    {
        shown.append({QStringLiteral("saveFile"), common::MessageKind::Plain, dir, name});
        return nextText();
    }

    // Texts of the messages shown, in order.
    QStringList messages() const
    {
        // Keeps only entries whose what is "message"; questions and file dialogs are skipped.
        QStringList out;
        for (const auto& s : shown)
            if (s.what == QLatin1String("message"))
                out << s.text;
        return out;
    }
    // Queued answers are kept; only the record of shown dialogs is emptied.
    void clear() { shown.clear(); }

private:
    std::optional<QString> nextText()
    {
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.dequeue();
    }
};

// Records the services asked for; the data folder is a test's temporary one.
class FakePlatform : public common::Platform {
public:
    QStringList openedUrls;
    QStringList started;
    QStringList killed;
    QString dataFolder;
    QString version = QStringLiteral("1.4.0.0");
    bool online = true;
    int numLockForced = 0;
    // Each call appends, so the whole on/off sequence is kept.
    QList<bool> beepSettings;
    int beeps = 0;
    // Returned for every name, whatever was asked to be killed.
    int killResult = 0;

    // clang-format off
    bool openUrl(const QString& url) override { openedUrls << url; return true; }
    // Both openUrl and startDetached record the request and report success.
    bool startDetached(const QString& program) override { started << program; return true; }
    // clang-format on
    int killProcessesByName(const QString& fileName) override
    {
        killed << fileName;
        return killResult;
    }
    QString appDataFolder() override { return dataFolder; }
    // The same version is returned for any file.
    QString fileVersion(const QString&) override { return version; }
    void forceNumLock() override { ++numLockForced; }
    void setWarningBeep(bool on) override { beepSettings << on; }
    void beep() override { ++beeps; }
    bool isOnline() override { return online; }
};

} // namespace testing_support
