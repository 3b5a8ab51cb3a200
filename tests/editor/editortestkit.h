#pragma once

#include "config/configuration.h"
#include "editor/codeeditor.h"
#include "editor/editorhost.h"
#include "support/fixturesettings.h"
#include "support/testenv.h"

#include <QAction>
#include <QCoreApplication>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>

#include <memory>

namespace kelva::test {

// A window stand-in with a real status bar and tab widget; it records what the editor
// asks of it.
class FakeHost : public editor::EditorHost
{
public:
    QStatusBar bar;
    QTabWidget tabs;
    bool newPythonFile = false;
    int refreshes = 0;
    int onCodeCalls = 0;
    editor::Outline outline;
    int outlineUpdates = 0;
    int onCodeCheckCalls = 0;
    QStringList shellCommands;
    QList<QUrl> helpPages;

    QStatusBar *editorStatusBar() override { return &bar; }
    QTabWidget *notebook() override { return &tabs; }
    bool isNewPythonFile() const override { return newPythonFile; }
    void refresh(editor::CodeEditor *) override { ++refreshes; }
    void updateCodeView(const editor::Outline &o) override
    {
        outline = o;
        ++outlineUpdates;
    }
    void onCode() override { ++onCodeCalls; }
    void onCodeCheck() override { ++onCodeCheckCalls; }
    void startShellCommand(const QString &command) override { shellCommands << command; }
    void openHelpPage(const QUrl &page) override { helpPages << page; }
    config::Settings &settings() override { return *programSettings; }

    FixtureSettings programSettings;
};

// A program folder with the default settings written out.
class EditorFolder : public ProgramFolder
{
public:
    EditorFolder() { config::Configuration::writeFile(config::Configuration::setStandard()); }

    void set(const QString &section, const QString &key, const QString &value) const
    {
        storeSetting(section, key, value);
    }
};

// Lexes the whole text now, as painting would.
inline void colourise(editor::CodeEditor &e)
{
    e.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
}

// Lets the editor set the keyword marks it left for later.
inline void settleMarks(editor::CodeEditor &e)
{
    while (e.marksWaiting())
        QCoreApplication::processEvents();
}

inline std::vector<int> indicatorOffsets(editor::CodeEditor &e, int indicator)
{
    std::vector<int> out;
    const long length = e.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    for (long i = 0; i < length; ++i) {
        if (e.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT,
                            static_cast<unsigned long>(indicator), i))
            out.push_back(int(i));
    }
    return out;
}

} // namespace kelva::test
