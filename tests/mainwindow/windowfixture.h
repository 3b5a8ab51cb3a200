#pragma once

#include "editor/codeeditor.h"
#include "mainwindow/mainwindow.h"
#include "mainwindow/tabwidget.h"
#include "mainwindow/usagelog.h"
#include "support/fixturesettings.h"
#include "support/namedchild.h"
#include "support/testenv.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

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
        if (!m_window) {
            m_settings = std::make_unique<FixtureSettings>();
            m_window = std::make_unique<mainwindow::MainWindow>(*m_settings);
        }
        return *m_window;
    }

    void set(const QString &section, const QString &key, const QString &value)
    {
        // Another writer beside the window's service, as a hand edit would be.
        storeSetting(section, key, value);
    }

    ProgramFolder folder;

private:
    std::unique_ptr<FixtureSettings> m_settings;
    std::unique_ptr<mainwindow::MainWindow> m_window;
};

// The window's notebook of editors, and the editor of its current tab as the notebook
// follows it.
inline mainwindow::TabWidget *notebook(const mainwindow::MainWindow &window)
{
    return namedChild<mainwindow::TabWidget>(window, QStringLiteral("tabWidgetMainWindow"));
}
inline editor::CodeEditor *currentEditor(const mainwindow::MainWindow &window)
{
    return notebook(window)->textPad;
}

// The "action" of every record of a usage log, in order; none when it cannot be read.
inline QStringList logActions(const QString &path)
{
    QFile f(path);
    QStringList out;
    if (f.open(QIODevice::ReadOnly))
        for (const QJsonValue &v : QJsonDocument::fromJson(f.readAll()).array())
            out << v.toObject().value("action").toString();
    return out;
}

} // namespace kelva::test
