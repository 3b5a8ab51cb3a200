#include "run/opendocuments.h"
#include "run/warmchecker.h"
#include "runtestkit.h"
#include "support/testenv.h"

#include <Qsci/qsciscintilla.h>

#include <QFile>
#include <QStandardPaths>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <memory>

using namespace kelva::run;

// An editor that tells when its text has settled, as the program's editor does.
class SettlingEditor : public QsciScintilla
{
    Q_OBJECT
signals:
    void textSettled();
};

// What the checker is told of a learner's tab: its text when the tab opens, one change
// once the learner pauses however many keys came before, nothing for a check of the text
// it was told, and a close when the tab is saved under another name or goes.
class TestOpenDocuments : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        if (QStandardPaths::findExecutable("node").isEmpty())
            QSKIP("no node");
        m_folder = std::make_unique<kelva::test::ProgramFolder>(false);
        m_warm = kelva::runtest::startFakeServer(m_folder->path());
        QVERIFY(m_warm);
    }
    void cleanup()
    {
        m_warm.reset();
        m_folder.reset();
    }

    void aTabIsToldAsTheLearnerTypes()
    {
        auto editor = std::make_unique<QsciScintilla>();
        editor->setUtf8(true);
        editor->setText(QStringLiteral("x = 1\n"));
        QString name = m_work.filePath("sekme.py");
        OpenDocuments documents([&](QsciScintilla *) { return std::optional<QString>(name); });
        documents.setChecker(m_warm.get());
        documents.follow(editor.get());
        QTRY_COMPARE(told(), (QStringList{"didOpen sekme.py x = 1\n"}));

        // Keys a little apart, then a pause: one change, with the last text.
        for (int i = 0; i < 10; ++i) {
            editor->append(QStringLiteral("ş"));
            QTest::qWait(OpenDocuments::kQuietMs / 5);
        }
        QTRY_COMPARE(told().size(), 2);
        QCOMPARE(told().at(1), QStringLiteral("didChange sekme.py x = 1\nşşşşşşşşşş"));
        QTest::qWait(OpenDocuments::kQuietMs * 2);
        QCOMPARE(told().size(), 2);

        // A Run's check of that text tells the server nothing more.
        bool answered = false;
        m_warm->check(
            name, OpenDocuments::utf8Text(editor.get()), 5000,
            [&](const std::optional<QByteArray> &report) { answered = report.has_value(); });
        QTRY_VERIFY(answered);
        QCOMPARE(told().size(), 2);

        // Saved under another name: the old document closes and the new one opens.
        name = m_work.filePath("yeni.py");
        editor->append(QStringLiteral("b"));
        QTRY_COMPARE(told().size(), 4);
        QCOMPARE(told().at(2), QStringLiteral("didClose sekme.py "));
        QCOMPARE(told().at(3), QStringLiteral("didOpen yeni.py x = 1\nşşşşşşşşşşb"));

        editor.reset();
        QTRY_COMPARE(told().size(), 5);
        QCOMPARE(told().at(4), QStringLiteral("didClose yeni.py "));
        QVERIFY(!m_warm->hasDocument(name));
    }

    // An editor that tells when its text settled is told then, and not for its keys.
    void aSettlingEditorIsToldWhenItSaysSo()
    {
        SettlingEditor editor;
        editor.setUtf8(true);
        editor.setText(QStringLiteral("x = 1\n"));
        OpenDocuments documents(
            [&](QsciScintilla *) { return std::optional<QString>(m_work.filePath("sekme.py")); });
        documents.setChecker(m_warm.get());
        documents.follow(&editor);
        QTRY_COMPARE(told().size(), 1);
        editor.append(QStringLiteral("y = 2\n"));
        QTest::qWait(OpenDocuments::kQuietMs * 2);
        QCOMPARE(told().size(), 1);
        emit editor.textSettled();
        QTRY_COMPARE(
            told(), (QStringList{"didOpen sekme.py x = 1\n", "didChange sekme.py x = 1\ny = 2\n"}));
    }

private:
    // The learner's documents the server was told of, one line each.
    QStringList told() const
    {
        QStringList out;
        for (const QByteArray &line : m_folder->read("Bin/pyright/documents").split('\n')) {
            if (line.isEmpty())
                continue;
            const nlohmann::json m = nlohmann::json::parse(line.toStdString());
            const std::string file = m[1];
            if (file.rfind("untitled:", 0) == 0)
                continue;
            const std::string text = m[2].is_string() ? m[2].get<std::string>() : std::string();
            out << QString::fromStdString(m[0].get<std::string>() + " " + file + " " + text);
        }
        return out;
    }

    std::unique_ptr<kelva::test::ProgramFolder> m_folder;
    std::unique_ptr<WarmChecker> m_warm;
    QTemporaryDir m_work;
};

QTEST_MAIN(TestOpenDocuments)
#include "tst_opendocuments.moc"
