#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

QStringList iconFiles()
{
    QStringList files;
    const QDir dir(QStringLiteral(TARVO_ICON_DIR));
    for (const QFileInfo& info : dir.entryInfoList({QStringLiteral("*.svg")}))
        files << info.absoluteFilePath();
    return files;
}

// Share of pixels that are mostly opaque when the icon is drawn at size x size.
double coverage(QSvgRenderer& renderer, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    int opaque = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    return double(opaque) / (size * size);
}

TEST(PackagingIcons, OneForEachDesktopProgram)
{
    QStringList names;
    for (const QString& path : iconFiles())
        names << QFileInfo(path).completeBaseName();
    EXPECT_EQ(names, QStringList({"example.tarvo.tarvo", "example.tarvo.zifrel"}));
}

// A broken or empty drawing would leave a blank square in the menu; a
// non-square one is stretched by the hicolor theme.
TEST(PackagingIcons, SquareAndVisibleFromMenuToLauncherSize)
{
    for (const QString& path : iconFiles()) {
        SCOPED_TRACE(path.toStdString());
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid());
        EXPECT_EQ(renderer.viewBoxF().width(), renderer.viewBoxF().height());
        for (int size : {16, 24, 48, 256}) {
            SCOPED_TRACE(size);
            const double share = coverage(renderer, size);
            EXPECT_GT(share, 0.4);
            EXPECT_LT(share, 1.0); // rounded corners stay transparent
        }
    }
}

} // namespace
