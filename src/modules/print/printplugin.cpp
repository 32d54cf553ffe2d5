/*
 * Implements the print module as a Qt plugin. print sets up a high-resolution A4 printer named
 * after the document and shows the print dialog. Only when the user accepts does it run the
 * caller's paint function on that printer. It returns false when the dialog is cancelled or the
 * printer ends in its error state.
 */
#include "modules/printmodule.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

namespace {

class PrintPlugin : public QObject, public modules::PrintModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TARVO_PRINT_MODULE_IID)
    Q_INTERFACES(modules::PrintModule)

public:
    bool print(QWidget* parent, const QString& documentName,
               const std::function<void(QPagedPaintDevice&)>& paint) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setDocName(documentName);
        QPrintDialog dialog(&printer, parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        paint(printer);
        return printer.printerState() != QPrinter::Error;
    }
};

} // namespace

#include "printplugin.moc"
