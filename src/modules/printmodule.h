#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QPagedPaintDevice;
class QWidget;

namespace modules {

// The print module: the only part of the programs that links Qt Print Support.
class PrintModule {
public:
    virtual ~PrintModule() = default;
    // Shows the print dialog for an A4 document; when the user accepts, runs
    // `paint` on the printer. False when cancelled or the printer failed.
    virtual bool print(QWidget* parent, const QString& documentName,
                       const std::function<void(QPagedPaintDevice&)>& paint)
        = 0;
};

} // namespace modules

#define TARVO_PRINT_MODULE_IID "example.tarvo.PrintModule/1"
Q_DECLARE_INTERFACE(modules::PrintModule, TARVO_PRINT_MODULE_IID)
