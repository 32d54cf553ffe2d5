#pragma once

#include <QDialog>

#include <functional>

class KiruToolsHost;
class QLabel;
class QPushButton;
class QTimer;

namespace common {
class Platform;
}

namespace tarvo {
class GradientPanel;
}

// The start screen: a bar that fills in about six seconds, then the window
// closes by itself. It can't be closed early.
class TFormFreeware : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTickMs = 60;
    static constexpr int kTicks = 100;
    static constexpr int kPauseMs = 700;

    explicit TFormFreeware(common::Platform& platform, QWidget* parent = nullptr);
    // Without a parent: the start screen keeps its own font and palette.
    explicit TFormFreeware(KiruToolsHost& host);

    void setTitle(const QString& title);
    // 0: the German form of the web address, anything else the international.
    void setLanguage(int language) { language_ = language; }
    int language() const { return language_; }
    int startTicks() const { return startTicks_; }
    int barWidth() const;

    // Shows the start screen at once, before the rest of the program is
    // made, and runs `then` when it has been painted. The bar waits for exec().
    void showFirst(std::function<void()> then);
    int exec() override;

    void SetProgress(int percent);
    void Timer2Timer();

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();
    bool mayStartTicking() const;

    common::Platform& platform_;
    int language_ = 0;
    int startTicks_ = 0;
    bool finishing_ = false;
    bool done_ = false;
    bool held_ = false;
    std::function<void()> afterPaint_;
    QLabel* labelTitle_;
    QLabel* label3_;
    tarvo::GradientPanel* panel1_;
    tarvo::GradientPanel* balken_;
    QTimer* timer2_;
    QPushButton* bitBtn1_;
};
