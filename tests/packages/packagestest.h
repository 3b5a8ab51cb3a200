#pragma once

// The package index stand-in, the box answering and the output capture are the start
// page's test helpers.
#include "../startpage/startpagetest.h"

#include "packages/piprun.h"
#include "packages/pmdialog.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace kelva::test {

// A stand-in interpreter for pip: `-m pip list ...` prints <dir>/list.json; `-c` (a
// question to the interpreter itself) fails silently, as for no real Python; any other
// call records its arguments, one a line, in <dir>/argv, prints <dir>/out and ends with
// the number in <dir>/exit.
struct FakePip
{
    QString dir;

    explicit FakePip(const QString &folder)
        : dir(folder)
    {
        setList("[]");
        setRun("", 0);
        writeScript(
            dir + "/python",
            QStringLiteral("d='%1'\n"
                           "if [ \"$3\" = \"list\" ]; then cat \"$d/list.json\"; exit 0; fi\n"
                           "if [ \"$1\" = \"-c\" ]; then exit 1; fi\n"
                           "printf '%s\\n' \"$@\" > \"$d/argv\"\n"
                           "cat \"$d/out\"\n"
                           "exit $(cat \"$d/exit\")\n")
                .arg(dir));
    }
    QString python() const { return dir + "/python"; }
    void setList(const QByteArray &json) const { put("list.json", json); }
    void setRun(const QByteArray &output, int exitCode) const
    {
        put("out", output);
        put("exit", QByteArray::number(exitCode));
    }
    QStringList argv() const
    {
        QFile file(dir + "/argv");
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile file(dir + "/" + name);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
    }
};

// Waits until the index has answered the window's lookup and the answer is shown.
inline bool answered(const packages::PMDialog &dialog, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&] { return !dialog.isLookingUp(); }, timeoutMs);
}

// Writes the index's JSON document of one package into a static index folder.
inline void writeDocument(const QString &root, const QString &name, const QByteArray &json)
{
    QDir().mkpath(root + "/pypi/" + name);
    QFile file(root + "/pypi/" + name + "/json");
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(json);
}

} // namespace kelva::test
