#pragma once

// Opening the module that holds the page engine: the same for the views of the window and
// for the page process.

#include "core/report.h"
#include "webview/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kelva::webview {

// The module's file: KELVA_WEBVIEW_MODULE when set (the tests' build tree), else
// kelva_webengine.so beside the executable.
inline QString modulePath()
{
    const QString fromEnvironment = qEnvironmentVariable("KELVA_WEBVIEW_MODULE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral("kelva_webengine.so"));
}

// Opened once per run, on the first page, and kept open to the end; nullptr (reported)
// where it cannot be opened.
inline EngineFactory engineFactory()
{
    static const EngineFactory factory = []() -> EngineFactory {
        static QLibrary module(modulePath());
        auto *made = reinterpret_cast<EngineFactory>(module.resolve("kelva_webview_create"));
        if (!made)
            core::reportFailure(lcWidgets,
                                QStringLiteral("web view: the page engine cannot be loaded: ")
                                    + module.errorString());
        return made;
    }();
    return factory;
}

// A page engine in this process, or nullptr where the module cannot be used.
inline Engine *makeEngine(QWidget *owner, EngineEvents events)
{
    const EngineFactory make = engineFactory();
    if (!make)
        return nullptr;
    Engine *engine = make(kEngineAbi, owner, std::move(events));
    if (!engine)
        core::reportFailure(lcWidgets, QStringLiteral("web view: the page engine was built for "
                                                      "another version of Kelva"));
    return engine;
}

} // namespace kelva::webview
