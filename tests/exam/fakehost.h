#pragma once

#include "exam/examhost.h"
#include "support/fixturesettings.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelva::exam {
class ExamWindow;
}

namespace kelva::test {

// The main window as an exam window sees it: its editor tabs and current editor as
// plain values, and what the window told it.
struct FakeHost : exam::ExamHost
{
    int tabs = 1;
    bool current = true;
    QString text;
    std::optional<QString> file;
    int cleared = 0;
    int refreshed = 0;
    QList<exam::ExamWindow *> closed;
    std::function<void()> onTextTaken; // runs when the answer is taken from the editor

    int editorTabCount() override { return tabs; }
    bool hasCurrentEditor() override { return current; }
    QString currentEditorText() override
    {
        if (onTextTaken)
            onTextTaken();
        return text;
    }
    std::optional<QString> currentEditorFile() override { return file; }
    void setCurrentEditorFile(const QString &path) override { file = path; }
    void openEmptyEditor() override
    {
        ++tabs;
        current = true;
        text.clear();
        file.reset();
    }
    void clearOpenExam() override { ++cleared; }
    void examWindowClosed(exam::ExamWindow *window) override { closed.append(window); }
    void refreshExams() override { ++refreshed; }
    config::Settings &settings() override { return **programSettings; }
    std::shared_ptr<FixtureSettings> programSettings = std::make_shared<FixtureSettings>();
};

} // namespace kelva::test
