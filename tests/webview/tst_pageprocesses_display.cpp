// The web engine's processes live only while a web view does: once the last view has gone
// none of them is left below the program, and a view made after that shows its page again.

#include "webview/webview.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

#include <unistd.h>

using kelva::webview::WebView;

namespace {

// The processes below this one whose command is the web engine's.
int engineProcesses()
{
    std::multimap<int, int> children;
    std::map<int, QByteArray> names;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children.emplace(fields.at(1).toInt(), pid);
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (command.open(QIODevice::ReadOnly))
            names[pid] = command.readAll();
    }
    int found = 0;
    std::vector<int> todo{int(::getpid())};
    while (!todo.empty()) {
        const int pid = todo.back();
        todo.pop_back();
        for (auto [it, end] = children.equal_range(pid); it != end; ++it) {
            found += names[it->second].contains("QtWebEngineProcess") ? 1 : 0;
            todo.push_back(it->second);
        }
    }
    return found;
}

std::unique_ptr<WebView> shownPage(const QString &text)
{
    auto view = std::make_unique<WebView>();
    QSignalSpy loaded(view.get(), &WebView::loadFinished);
    view->resize(400, 300);
    view->show();
    view->setHtml(QStringLiteral("<html><body><p id='t'>%1</p></body></html>").arg(text));
    if (!loaded.wait(30000) || !loaded.first().first().toBool())
        return nullptr;
    return view;
}

QString pageText(WebView &view)
{
    QString text;
    bool done = false;
    view.runJavaScript(QStringLiteral("document.getElementById('t').textContent"),
                       [&](const QVariant &v) {
                           text = v.toString();
                           done = true;
                       });
    return QTest::qWaitFor([&] { return done; }, 10000) ? text : QString();
}

} // namespace

class TestPageProcesses : public QObject
{
    Q_OBJECT

private slots:
    void theEngineProcessesEndWithTheLastView()
    {
        for (const QString &round : {QStringLiteral("ilk"), QStringLiteral("ikinci")}) {
            std::unique_ptr<WebView> help = shownPage(QStringLiteral("Yardım ") + round);
            std::unique_ptr<WebView> chart = shownPage(QStringLiteral("Akış ") + round);
            QVERIFY(help && chart);
            QCOMPARE(pageText(*chart), QStringLiteral("Akış ") + round);
            QVERIFY(engineProcesses() > 0);

            // One view gone: the other still shows its page.
            help.reset();
            QCOMPARE(pageText(*chart), QStringLiteral("Akış ") + round);

            chart.reset();
            QVERIFY2(
                QTest::qWaitFor([] { return engineProcesses() == 0; }, 15000),
                qPrintable(QStringLiteral("%1 web engine processes left").arg(engineProcesses())));
        }
    }
};

QTEST_MAIN(TestPageProcesses)
#include "tst_pageprocesses_display.moc"
