#pragma once

#include "files/filecommandshost.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QDialog;

namespace kelva::files {

// The window's file commands: new, open, open several, save, save as, the example
// program, making an editor current, printing, find and replace, the recent-files popup
// and the box folder. They work on the host's current editor and its tab.
//
// Every file that reaches a tab goes through openFile; while an exam has been started no
// program is created or opened. Saving writes through a temporary file, so a failed save
// leaves the former file whole. Outcomes go to the status bar for 3000 ms. No exception
// leaves a command: each prints one line at its edge. A child of the window; GUI thread.
class FileCommands : public QObject
{
    Q_OBJECT

public:
    FileCommands(std::unique_ptr<FileCommandsHost> host, QObject *parent = nullptr);
    ~FileCommands() override;

    FileCommandsHost &host() const { return *m_host; }

    void newProgram();
    // Opens getPath when starter is true, else the file picked in a dialog. False only
    // when refused during an exam.
    bool open(bool starter = false, const QString &getPath = QString());
    void openPythonFiles();
    // Reads the file into a new current tab; a relative path is taken against the working
    // folder. True unless refused during an exam, also when the file could not be read.
    bool openFile(const QString &filePath);

    bool save();   // true when the program was written
    bool saveAs(); // true when the program was written
    // Writes the example program where the learner chooses and opens it in a new tab.
    bool saveAsExample();

    // Makes `editor` the current one: the window title, the working folder and the outline.
    void refresh(editor::CodeEditor *editor);

    void onPrint();
    // Opens a find and replace dialog over the current editor and returns at once: the
    // dialog leaves the window usable and goes when it is closed, or with these commands.
    void onSearch();
    // Shows the recent-files popup over the window and returns when it closes.
    void history();
    void kelvaBox();

    static const QString ExampleSource; // print("Merhaba Dünya")

private:
    bool refusedForExam() const;
    editor::CodeEditor *editorOfCurrentTab() const;
    void showStatus(const QString &text) const;
    // The chosen path with ".py" ensured; empty when the learner declines to replace a
    // file that only the added ".py" names.
    QString withPyExtension(const QString &chosen) const;
    void setTabTextOf(editor::CodeEditor *editor, const QString &path) const;

    std::unique_ptr<FileCommandsHost> m_host;
    QList<QPointer<QDialog>> m_findDialogs;
};

} // namespace kelva::files
