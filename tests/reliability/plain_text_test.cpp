// Text from outside the programs reaches message boxes, labels and the status
// bar. Rendered as markup, "<img src=...>" reads a file, a pipe or a device
// and "<a href=...>" becomes a link. Each place must show the text literally,
// read no file and return at once.
#include "tarvo/ui/TFormKiru.h"
#include "support/children.h"
#include "common/ui/errorreport.h"
#include "support/fakes.h"
#include "support/mainwindow.h"
#include "common/ui/qtdialogs.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::child;
using testing_support::FakeDialogs;
using testing_support::FakePlatform;
using testing_support::MainWindow;

// A named pipe that notices being opened for reading: a reader blocks until a
// writer comes, so a thread waits as the writer, notes each open and closes at
// once, which gives the reader an end of file instead of a hang.
class FifoSpy {
public:
    explicit FifoSpy(const QString& path) : path_(QFile::encodeName(path))
    {
        made_ = ::mkfifo(path_.constData(), 0600) == 0;
        if (made_)
            writer_ = std::thread([this] {
                // Image readers may open the file more than once.
                while (!stopping_) {
                    const int fd = ::open(path_.constData(), O_WRONLY);
                    if (!stopping_)
                        opened_ = true;
                    if (fd >= 0)
                        ::close(fd);
                }
            });
    }
    ~FifoSpy() { stop(); }
    bool made() const { return made_; }

    // Whether anybody opened the pipe to read it.
    bool stop()
    {
        if (writer_.joinable()) {
            stopping_ = true;
            const int fd = ::open(path_.constData(), O_RDONLY | O_NONBLOCK);
            writer_.join();
            if (fd >= 0)
                ::close(fd);
            ::unlink(path_.constData());
        }
        return opened_;
    }

private:
    QByteArray path_;
    bool made_ = false;
    std::thread writer_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> opened_{false};
};

// "%FIFO%" stands for the spied pipe. The endless device comes last: where
// it is read, the test can only hang.
const char* const kHostileTexts[] = {
    "<img src=%FIFO%>",    "<a href='file:///etc/passwd'>Passwörter</a>",
    "<b>FETT</b>",         "'<img src=%FIFO%>x1",
    "<img src=/dev/zero>",
};

// Whether a label shows its text as it stands, not as markup.
bool showsLiterally(const QLabel* label)
{
    return label->textFormat() == Qt::PlainText
        || (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

// Lays the label out and paints it, as showing it does.
void render(QLabel* label)
{
    (void)label->sizeHint();
    (void)label->grab();
}

// Checks the label of the message box that opens next, then closes the box.
void inspectNextBox(const QString& text, bool* seen)
{
    QTimer::singleShot(0, [text, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label) {
            render(label);
            EXPECT_EQ(label->text(), text);
            EXPECT_TRUE(showsLiterally(label)) << qPrintable(text);
            *seen = true;
        }
        box->done(QMessageBox::No);
    });
}

struct Place {
    const char* name;
    // Shows `text` there (data folder under `folder`) and checks what is shown.
    std::function<void(const QString& text, const QString& folder)> show;
};

void PrintTo(const Place& p, std::ostream* os) { *os << p.name; }

const Place kPlaces[] = {
    {"message box",
     [](const QString& text, const QString&) {
         bool seen = false;
         inspectNextBox(text, &seen);
         common::QtDialogs().message(common::MessageKind::Information, text);
         EXPECT_TRUE(seen) << "no message box";
     }},
    {"question",
     [](const QString& text, const QString&) {
         bool seen = false;
         inspectNextBox(text, &seen);
         EXPECT_FALSE(common::QtDialogs().question(text, QStringLiteral("Tarvo")));
         EXPECT_TRUE(seen) << "no question box";
     }},
    {"label of any window",
     [](const QString& text, const QString&) {
         QWidget window;
         auto* label = new QLabel(&window);
         window.show();
         label->setText(text);
         render(label);
         EXPECT_EQ(label->text(), text);
         EXPECT_TRUE(showsLiterally(label));
     }},
    {"meter number from znum.dat",
     [](const QString& text, const QString& folder) {
         ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/velmora")));
         QFile znum(folder + QStringLiteral("/velmora/znum.dat"));
         ASSERT_TRUE(znum.open(QIODevice::WriteOnly));
         znum.write((text + QStringLiteral("\r\n4711\r\n")).toUtf8());
         znum.close();
         MainWindow main(folder);
         render(child<QLabel>(*main.form, "LabelNum"));
         EXPECT_EQ(child<QLabel>(*main.form, "LabelNum")->text(),
                   QStringLiteral(u"Zählernummer:") + text);
         EXPECT_TRUE(showsLiterally(child<QLabel>(*main.form, "LabelNum")));
     }},
    {"typed meter number in the status bar",
     [](const QString& text, const QString& folder) {
         MainWindow main(folder);
         main.dialogs.textAnswers.enqueue(text);
         main.form->StatusBar1Click();
         render(child<QLabel>(*main.form, "StatusFilePanel"));
         EXPECT_EQ(child<QLabel>(*main.form, "StatusFilePanel")->text(), text);
         EXPECT_TRUE(showsLiterally(child<QLabel>(*main.form, "StatusFilePanel")));
     }},
};

class OutsideText : public ::testing::TestWithParam<std::tuple<const char*, Place>> { };

TEST_P(OutsideText, ShownLiterallyReadingNothing)
{
    const auto& [pattern, place] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FifoSpy fifo(dir.filePath(QStringLiteral("fifo")));
    ASSERT_TRUE(fifo.made());
    const QString text = QString::fromUtf8(pattern).replace(QStringLiteral("%FIFO%"),
                                                            dir.filePath(QStringLiteral("fifo")));
    place.show(text, dir.path());
    EXPECT_FALSE(fifo.stop()) << "the text made the program open a file it names";
}

INSTANTIATE_TEST_SUITE_P(Table, OutsideText,
                         ::testing::Combine(::testing::ValuesIn(kHostileTexts),
                                            ::testing::ValuesIn(kPlaces)));

} // namespace
