#pragma once

#include "tarvo/core/panelfields.h"

#include <QColor>
#include <QFont>
#include <QWidget>
#include <functional>

class QLabel;

namespace tarvo {

// Runs `action` when `widget` is clicked (press and release on it). With
// `handCursor` the pointer shows a hand over the widget and the normal
// cursor again as soon as it leaves, as links do.
void onClick(QWidget* widget, std::function<void()> action, bool handCursor);

// A plain area filled with a vertical gradient, top to bottom; with `sunken`
// it draws a lowered inner bevel.
class GradientPanel : public QWidget {
public:
    GradientPanel(QColor top, QColor bottom, QWidget* parent = nullptr);
    void setColors(QColor top, QColor bottom);
    void setSunken(bool sunken) { sunken_ = sunken; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor top_;
    QColor bottom_;
    bool sunken_ = false;
};

// A widget that paints an SVG picture of the resource file stretched over
// itself.
class SvgPicture : public QWidget {
public:
    explicit SvgPicture(const QString& resource, QWidget* parent = nullptr);
    void setResource(const QString& resource);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString resource_;
};

// Shows our tariff-comparison banner (gas or electricity) in the main
// window's picture `image`, stretched over it, with the hand cursor of a link.
// The picture is drawn when the label is first painted.
void setBannerPicture(QLabel* image, EnergyType energy);

// A font of `family` at a pixel height; where the family is missing, a
// look-alike of similar width stands in (Linux rarely has the Windows fonts).
QFont uiFont(const QString& family, int pixelHeight);

// A light text shadow under a label, as the informational windows use.
void addTextShadow(QWidget* label, QColor color);

} // namespace tarvo
