#pragma once

#include "config/configuration.h"
#include "mainwindow/mainwindow.h"
#include "support/testenv.h"

#include <QFile>

#include <memory>

namespace kelva::test {

// A program folder with the shipped data and the built error texts, and one main window
// built in it. The window is destroyed before the folder.
struct WindowFixture
{
    WindowFixture()
    {
        QFile::copy(QStringLiteral(KELVA_ERROR_TEXTS), folder.file("Config/error_texts.db"));
    }

    mainwindow::MainWindow &window()
    {
        if (!m_window)
            m_window = std::make_unique<mainwindow::MainWindow>();
        return *m_window;
    }

    void set(const QString &section, const QString &key, const QString &value)
    {
        config::Configuration().updateConfig(section, key, value);
    }

    ProgramFolder folder;

private:
    std::unique_ptr<mainwindow::MainWindow> m_window;
};

} // namespace kelva::test
