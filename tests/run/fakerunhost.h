/*
 * Records what the Run code asks of its window, so that tests can check it afterwards. One object
 * plays the host, the chat panel, the diagnostics host and the usage log: chatPanel() and
 * usageLog() return the object itself, so calls made through those interfaces end up in the same
 * public fields. A test sets the inputs first (editor, names, marks, the chat answers), lets the
 * code under test call in, then reads the counters and lists.
 */
#pragma once

#include "run/errorgridlog.h"
#include "run/runhost.h"
#include "support/fixturesettings.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace kelva::runtest {

// The main window as the Run road sees it, recording what it is asked to do.
struct FakeRunHost : run::RunHost, run::ChatPanelPort, run::DiagnosticsHost, run::UsageLog
{
    struct Box
    {
        QString message;
        QString icon;
    };
    struct Record
    {
        QString action;
        QString file;
        std::optional<nlohmann::ordered_json> grid;
    };

    // Not owned: the test must keep the editor alive while the host points at it. When null,
    // save() only counts the call.
    QsciScintilla *editor = nullptr;
    // An editor missing here is an unnamed one: editorFileName() gives nullopt for it and save()
    // turns to saveAsName.
    std::map<QsciScintilla *, QString> names;
    std::map<QsciScintilla *, int> marks;
    // What the save-as dialog picks for an unnamed editor; empty: the learner cancels.
    QString saveAsName;
    bool chatOn = false;
    // Returned by RunErrorMessage() as it stands, after the hand-off is recorded, so nullopt or
    // false still leaves an entry in handOffs.
    std::optional<bool> chatAnswer = true;

    int saves = 0;
    int activations = 0;
    int handleEnabled = 0;
    int robotHidden = 0;
    bool answerButtons = false;
    std::vector<Box> boxes;
    QStringList statuses;
    std::vector<Record> records;
    std::vector<std::pair<run::DiagnosticListPtr, QStringList>> handOffs;
    std::vector<run::DiagnosticListPtr> lateJoins;
    std::vector<bool> buttonClears;
    QStringList chatMessages;

    // --- DiagnosticsHost ---
    std::optional<QString> fileNameOf(QsciScintilla *e) const override { return editorFileName(e); }

    // --- RunHost ---
    QsciScintilla *currentEditor() const override { return editor; }
    std::optional<QString> editorFileName(QsciScintilla *e) const override
    {
        auto it = names.find(e);
        return it == names.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    std::optional<int> breakpointLine(QsciScintilla *e) const override
    {
        auto it = marks.find(e);
        return it == marks.end() ? std::nullopt : std::optional<int>(it->second);
    }
    void save() override
    {
        // Counted before anything can stop the save, so a cancelled save-as dialog counts too.
        ++saves;
        if (editor && !names.count(editor) && !saveAsName.isEmpty())
            names[editor] = saveAsName;
        // Looks the name up again because the step above may just have added it. With saveAsName
        // "/tmp/a.py" an unnamed editor is named and written in the same call; with an empty one
        // it stays unnamed and no file is touched.
        if (editor && names.count(editor)) {
            QFile f(names[editor]);
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(editor->text().toUtf8());
        }
    }
    void showStatus(const QString &text, bool) override { statuses << text; }
    bool chatbotOn() const override { return chatOn; }
    run::ChatPanelPort &chatPanel() override { return *this; }
    void hideRobotLabel() override { ++robotHidden; }
    void enableConsoleHandle() override { ++handleEnabled; }
    // An unset std::function throws when called, so it is tested first and false is returned
    // instead.
    bool openFlowchart(const QString &source) override { return openChart && openChart(source); }
    // What opens the flowchart window; unset, no chart is ever made.
    std::function<bool(const QString &)> openChart;
    run::UsageLog *usageLog() override { return this; }
    void activateMainWindow() override { ++activations; }
    void showMessageBox(const QString &message, const QString &icon) override
    {
        boxes.push_back({message, icon});
    }
    // The first dereference goes through the shared pointer, the second through the fixture to the
    // settings it holds. Copies of a host share one fixture, while a newly built host gets its
    // own.
    config::Settings &settings() override { return **programSettings; }
    std::shared_ptr<kelva::test::FixtureSettings> programSettings =
        std::make_shared<kelva::test::FixtureSettings>();

    // --- ChatPanelPort ---
    std::optional<bool> RunErrorMessage(const run::DiagnosticListPtr &errors,
                                        const QStringList &text) override
    {
        handOffs.emplace_back(errors, text);
        return chatAnswer;
    }
    void joinLateErrors(const run::DiagnosticListPtr &all) override { lateJoins.push_back(all); }
    void ErrorButtonsClear(bool chatClear) override { buttonClears.push_back(chatClear); }
    bool hasAnswerButtons() const override { return answerButtons; }
    void appendMessage(const QString &text) override { chatMessages << text; }

    // --- UsageLog ---
    void logfunc(const QString &action, const QString &filestr,
                 const std::optional<nlohmann::ordered_json> &grid, bool) override
    {
        records.push_back({action, filestr, grid});
    }
};

} // namespace kelva::runtest
