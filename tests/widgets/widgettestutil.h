#pragma once

#include "support/testenv.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

#include "support/modalanswer.h"

namespace kelva::test {

// The two settings the message boxes read, in an otherwise minimal settings file.
inline void writeBoxSettings(const ProgramFolder &folder, const QString &font = "DejaVu Sans",
                             const QString &size = "13")
{
    folder.write("Config/kelva.ini",
                 QStringLiteral("[Size]\neditorsize = %1\n\n[Font]\neditor_font = %2\n\n")
                     .arg(size, font)
                     .toUtf8());
}

// Reads the text of the next message box into *text, then dismisses it with "Tamam".
inline void captureNextBox(QString *text)
{
    widgets::testing::onNextModal([text](QWidget *modal) {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            *text = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
}

} // namespace kelva::test
