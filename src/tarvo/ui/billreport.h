#pragma once

#include "tarvo/core/billcheck.h"

#include <QByteArray>

class QPagedPaintDevice;

// The report of a bill check on A4: a first page with the inputs, the segment
// table (continued on further pages), the totals, the balance and the
// differences to the bill. The same painting serves the PDF and the printer.
namespace tarvo::billcheck {

// `check` holds its numbers in the file's form ("." as separator).
void paintReport(QPagedPaintDevice& device, const Check& check, const Result& result);

// The report as PDF bytes (to be written with the crash-safe writer).
QByteArray reportPdf(const Check& check, const Result& result);

} // namespace tarvo::billcheck
