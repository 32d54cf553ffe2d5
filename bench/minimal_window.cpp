// The floor for start-up time and memory: a Qt Widgets window with one line
// edit and 16 buttons, nothing else.
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->addWidget(new QLineEdit(&window), 0, 0, 1, 4);
    const char* captions = "789/456*123-0.=+";
    for (int i = 0; i < 16; ++i)
        grid->addWidget(new QPushButton(QString(QLatin1Char(captions[i])), &window), 1 + i / 4,
                        i % 4);
    window.show();
    return app.exec();
}
