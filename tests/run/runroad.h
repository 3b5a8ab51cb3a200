#pragma once

#include "config/configuration.h"
#include "core/tempdir.h"
#include "fakerunhost.h"
#include "run/errorconsole.h"
#include "run/erroroutputstodb.h"
#include "run/runcommands.h"
#include "run/writelog.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <QDir>
#include <QSplitter>
#include <QTemporaryDir>

#include <memory>

namespace kelva::runtest {

// The Run road without the window: a program folder with the error texts and a stand-in
// type checker with a clean report, a private run folder, and the console, the
// diagnostics controller and the Run command over a recording host. The desktop is xterm
// and the interpreter /usr/bin/python3; the shipped Run template stays unless a test sets
// another.
struct RunRoad
{
    FakeRunHost host;
    std::unique_ptr<test::ProgramFolder> folder;
    std::unique_ptr<QTemporaryDir> runDir;
    std::unique_ptr<QTemporaryDir> work; // also the working folder
    std::unique_ptr<QSplitter> splitter;
    run::ErrorConsole *console = nullptr;
    std::unique_ptr<run::writeLog> log;
    std::unique_ptr<run::error_outputs_to_db> db;
    std::unique_ptr<run::RunCommands> commands;
    std::unique_ptr<QsciScintilla> editor;

    void setUp(run::TonePlayer *tone = nullptr)
    {
        host = FakeRunHost();
        folder = std::make_unique<test::ProgramFolder>();
        installErrorTexts(folder->path());
        installFakeChecker(folder->path());
        runDir = std::make_unique<QTemporaryDir>();
        work = std::make_unique<QTemporaryDir>();
        qputenv(core::kRunDirVariable, runDir->path().toUtf8());
        config::Configuration c = config::Configuration::fromDisk();
        c.updateConfig("System", "system", "xterm");
        c.updateConfig("System", "selected_python_exe", "/usr/bin/python3");

        splitter = std::make_unique<QSplitter>(Qt::Vertical);
        splitter->addWidget(new QWidget);
        console = new run::ErrorConsole;
        console->setTonePlayer(tone);
        splitter->addWidget(console);
        QString dir = folder->path();
        dir.chop(1);
        log = std::make_unique<run::writeLog>(&host, console, splitter.get(), dir);
        db = std::make_unique<run::error_outputs_to_db>(dir);
        commands = std::make_unique<run::RunCommands>(host, *log, *db);
        editor = std::make_unique<QsciScintilla>();
        host.editor = editor.get();
        QDir::setCurrent(work->path());
    }
    void tearDown()
    {
        commands.reset();
        log.reset();
        splitter.reset();
        editor.reset();
        folder.reset();
        qunsetenv(core::kRunDirVariable);
    }
};

} // namespace kelva::runtest
