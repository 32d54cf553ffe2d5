#pragma once

// Shared by the files of TFormPruefung: the tables' columns and their cells.

#include <QDate>
#include <QString>

class QTableWidget;
class QTableWidgetItem;

namespace pruefung {

// Reading table columns.
enum { kReadDate, kReadValue };
// Tariff table columns, in the order of the file's keys.
enum { kTarFrom, kTarPrice, kTarBase, kTarVat, kTarLevy, kTarZ, kTarHs, kTarColumns };
// Credit table columns.
enum { kCredText, kCredEur };
// Result table columns.
enum { kResWhen, kResWhat, kResValue, kResBill, kResDiff };

inline const QString kCaption = QStringLiteral("Tarvo");

// The user's short date format with a four-digit year: a bill's dates are
// compared by eye, "01.10.23" invites mistakes.
QString dateFormat();
QString cellText(const QTableWidget* t, int row, int column);
QDate cellDate(const QTableWidget* t, int row, int column);
// Figures are right-aligned; the first column (a date or a credit's text) is not.
QTableWidgetItem* newItem(int column, const QString& text = QString());
void setCell(QTableWidget* t, int row, int column, const QString& text);
void setDateCell(QTableWidget* t, int row, int column, const QDate& date);
bool rowEmpty(const QTableWidget* t, int row);

} // namespace pruefung
