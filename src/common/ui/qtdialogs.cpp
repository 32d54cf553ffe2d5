#include "common/ui/qtdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace common {

namespace {

QWidget* parentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    // While another program is active (an answer that arrives late), the box
    // still belongs to our main window and opens by it.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    return nullptr;
}

} // namespace

QString captionFor(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error: return QStringLiteral("Fehler");
    case MessageKind::Warning: return QStringLiteral("Warnung");
    case MessageKind::Information: return QStringLiteral("Informationen");
    case MessageKind::Plain:
    case MessageKind::Failure: break;
    }
    return QApplication::applicationDisplayName();
}

void QtDialogs::message(MessageKind kind, const QString& text)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (kind) {
    case MessageKind::Error:
    case MessageKind::Failure: icon = QMessageBox::Critical; break;
    case MessageKind::Warning: icon = QMessageBox::Warning; break;
    case MessageKind::Information: icon = QMessageBox::Information; break;
    case MessageKind::Plain: break;
    }
    // The text may quote a file, a server's reply or typed input: never markup.
    QMessageBox box(icon, captionFor(kind), QString(), QMessageBox::Ok, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    // Screen readers announce a dialog by its description.
    box.setAccessibleDescription(text);
    box.exec();
}

bool QtDialogs::question(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption, QString(), QMessageBox::Yes | QMessageBox::No,
                    parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setAccessibleDescription(text);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    return box.exec() == QMessageBox::Yes;
}

Choice QtDialogs::questionWithCancel(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption, QString(),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parentWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes: return Choice::Yes;
    case QMessageBox::No: return Choice::No;
    default: return Choice::Cancel; // Escape and the window's close button too
    }
}

std::optional<QString> QtDialogs::askText(const QString& caption, const QString& prompt,
                                          const QString& initial)
{
    QInputDialog dialog(parentWindow());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    // The title bar cuts a caption wider than the dialog: room for it and
    // the bar's buttons. The dialog's layout sets its own minimum, so the
    // width goes to the field.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(caption) + 160);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::openFile(const QString& dir, const QString& filter)
{
    const QString path = QFileDialog::getOpenFileName(parentWindow(), QString(), dir, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> QtDialogs::saveFile(const QString& dir, const QString& name,
                                           const QString& filter)
{
    const QString start = name.isEmpty() ? dir : dir + QLatin1Char('/') + name;
    const QString path = QFileDialog::getSaveFileName(parentWindow(), QString(), start, filter);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace common
