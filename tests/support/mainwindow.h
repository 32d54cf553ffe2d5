#pragma once

#include "tarvo/ui/TFormKiru.h"
#include "support/fakes.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

// A window of the main program with its data folder under `folder`, shown
// and offline.
struct MainWindow {
    FakeDialogs dialogs;
    FakePlatform platform;
    std::unique_ptr<TFormKiru> form;

    explicit MainWindow(const QString& folder)
    {
        platform.online = false;
        platform.dataFolder = folder;
        form = std::make_unique<TFormKiru>(dialogs, platform);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    ~MainWindow() { form->hide(); }
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
};

} // namespace testing_support
