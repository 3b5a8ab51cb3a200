#pragma once

// The table of faulty beginner lines in beginner_fixes.txt: "--- note", the program,
// the faulty line marked "! ", the teacher's line marked "= " right after it, and
// "~ no offer" where no fix is to be offered for the line (a fault only the run shows).

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

namespace kelva::test {

struct BeginnerCase
{
    QString note;
    QStringList lines;    // the faulty program
    int row = -1;         // the faulty line
    QString teacher;      // the teacher's line for it
    bool noOffer = false; // no fix is expected to be offered
};

inline QVector<BeginnerCase> readBeginnerCases(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QVector<BeginnerCase> cases;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("--- "))) {
            cases.append(BeginnerCase{line.mid(4), {}, -1, {}, false});
        } else if (cases.isEmpty() || line.isEmpty()) {
            continue;
        } else if (line.startsWith(QLatin1String("! "))) {
            cases.back().row = cases.back().lines.size();
            cases.back().lines.append(line.mid(2));
        } else if (line.startsWith(QLatin1String("= "))) {
            cases.back().teacher = line.mid(2);
        } else if (line == QLatin1String("~ no offer")) {
            cases.back().noOffer = true;
        } else {
            cases.back().lines.append(line);
        }
    }
    return cases;
}

} // namespace kelva::test
