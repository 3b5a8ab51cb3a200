#pragma once

// What the editor benches share: a window stand-in for the code editor, and a program of
// an exact number of lines.

#include "editor/editorhost.h"
#include "support/fixturesettings.h"

#include "learnerprogram.h"

#include <QStatusBar>
#include <QTabWidget>

namespace kelva::bench {

class BenchHost : public editor::EditorHost
{
public:
    QStatusBar bar;
    QTabWidget tabs;
    QStatusBar *editorStatusBar() override { return &bar; }
    QTabWidget *notebook() override { return &tabs; }
    bool isNewPythonFile() const override { return false; }
    void refresh(editor::CodeEditor *) override {}
    void updateCodeView(const editor::Outline &) override {}
    void onCode() override {}
    void onCodeCheck() override {}
    void startShellCommand(const QString &) override {}
    void openHelpPage(const QUrl &) override {}
    config::Settings &settings() override { return *programSettings; }
    test::FixtureSettings programSettings;
};

// The learner's program repeated to exactly `lines` lines.
inline QString programOfLines(int lines)
{
    QString text = learnerProgram(lines * 40);
    while (text.count(QLatin1Char('\n')) < lines)
        text += text;
    int at = 0;
    for (int i = 0; i < lines; ++i)
        at = text.indexOf(QLatin1Char('\n'), at) + 1;
    return text.left(at);
}

} // namespace kelva::bench
