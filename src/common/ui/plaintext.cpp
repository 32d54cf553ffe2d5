/*
 * An event filter on the application sees the Polish event of every object and switches each
 * QLabel that isn't plain text to plain text, unless its own-markup property is true.
 */
#include "common/ui/plaintext.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace common {

namespace {

class PlainTextLabels : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish) {
            auto* label = qobject_cast<QLabel*>(watched);
            if (label && label->textFormat() != Qt::PlainText
                && !label->property(kOwnMarkupProperty).toBool())
                label->setTextFormat(Qt::PlainText);
        }
        // False lets the event go on to the label.
        return false;
    }
};

} // namespace

void installPlainTextLabels(QCoreApplication* app)
{
    app->installEventFilter(new PlainTextLabels(app));
}

} // namespace common
