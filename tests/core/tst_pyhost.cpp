/*
 * Puts the Python interpreter inside the program through its paces by way of PyHost and compares
 * the answers with fixed values or with a separate /usr/bin/python3. The tests share one
 * interpreter, so initTestCase prepares a hostile environment before starting it, and what one
 * test defines in __main__ stays for the next. Values cross as JSON that keeps member order, and
 * Python exceptions arrive as PythonError. The interpreter's end cannot be watched from inside, so
 * finalizesAtExit starts this executable again with a variable set, and main() sends that run to
 * runExitChild.
 */
#include "core/pyhost.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <poll.h>

#include <thread>

using kelva::core::PyHost;
using kelva::core::PythonError;
using Json = nlohmann::ordered_json;

namespace {

// Set in the environment of a child run of this test program: the child uses the host,
// leaves an atexit hook and buffered output behind and returns from main.
const char *const kChildVariable = "KELVA_PYHOST_EXIT_CHILD";

// The child's whole work. The hook proves that the interpreter was finalized, and the text without
// a newline proves that its buffer was flushed, since nothing here flushes it.
int runExitChild(const QByteArray &markerPath)
{
    // The path is written as a JSON string, whose quotes and escapes Python reads as a string
    // literal too. As a default argument it is bound when the function is defined, so the hook
    // needs no global variable at the end.
    PyHost::run("import atexit, sys\n"
                "def _bye(path="
                + Json(markerPath.toStdString()).dump()
                + "):\n"
                  "    open(path, 'w').write('finalized')\n"
                  "atexit.register(_bye)\n"
                  "sys.stdout.write('no newline at the end')\n");
    return 0;
}

// What /usr/bin/python3 reports for compile(source, '<string>', 'exec', dont_inherit=True).
const char *const kCompileOracle =
    "import json, sys\n"
    "data = sys.stdin.buffer.read()\n"
    "out = {'ok': True}\n"
    "try:\n"
    "    compile(data.decode('utf-8'), '<string>', 'exec', dont_inherit=True)\n"
    "except SyntaxError as e:\n"
    "    out = {'ok': False, 'type': type(e).__name__, 'msg': e.msg, 'line': e.lineno or 0,\n"
    "           'offset': e.offset or 0, 'endLine': e.end_lineno or 0,\n"
    "           'endOffset': e.end_offset or 0, 'text': e.text or ''}\n"
    "except Exception as e:\n"
    "    out = {'ok': False, 'type': type(e).__name__, 'msg': str(e)}\n"
    "print(json.dumps(out))\n";

// Asks a separate interpreter what it makes of the source. The source goes through standard input
// as bytes, so a null byte or broken UTF-8 gets there unchanged. The -I flag keeps out the
// PYTHONPATH and PYTHONHOME that initTestCase has set.
Json pythonCompile(const QByteArray &source)
{
    QProcess python;
    python.start("/usr/bin/python3", {"-I", "-c", kCompileOracle});
    python.waitForStarted();
    python.write(source);
    // The script reads to the end of its input and would wait for more without this.
    python.closeWriteChannel();
    python.waitForFinished(30000);
    // If Python gave no answer, as after a timeout, the empty text makes parse() throw, so it
    // cannot pass for a result.
    return Json::parse(python.readAllStandardOutput().toStdString());
}

} // namespace

class TestPyHost : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Outside influences that an isolated interpreter must not see: a module search
        // path in the environment, and a working folder whose modules shadow real ones.
        qputenv("PYTHONPATH", m_shadow.path().toUtf8());
        // An interpreter that heeded this would not find its standard library and could not start.
        qputenv("PYTHONHOME", "/nonexistent");
        // Importing this copy raises an error, so the unidecode call in isolated() works only if
        // the real module is the one found.
        QFile shadow(m_shadow.filePath("unidecode.py"));
        QVERIFY(shadow.open(QIODevice::WriteOnly));
        shadow.write("raise ImportError('shadowed')\n");
        shadow.close();
        m_oldCwd = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_shadow.path()));
        // Has to come last: Python reads its environment when it starts, so anything set later
        // would prove nothing.
        PyHost::ensureStarted();
    }

    // Steps out of the shadow folder before m_shadow deletes it.
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void isolated()
    {
        PyHost::run("import sys");
        // The whole list is compared, so an extra entry for the working folder or for PYTHONPATH
        // fails as well as a missing one.
        QCOMPARE(PyHost::evaluate("sys.path"),
                 Json({"/usr/lib/python3.11", "/usr/lib/python3.11/lib-dynload",
                       "/usr/lib/python3/dist-packages"}));
        // Isolated mode brings the second and third flag with it, but UTF-8 mode has to be
        // switched on separately.
        QCOMPARE(PyHost::evaluate("[sys.flags.isolated, sys.flags.ignore_environment,"
                                  " sys.flags.no_user_site, sys.flags.utf8_mode]"),
                 Json({1, 1, 1, 1}));
        // The site module is what normally adds dist-packages to the path. As it is not loaded,
        // the host itself must supply that folder.
        QCOMPARE(PyHost::evaluate("'site' in sys.modules"), Json(false));
        QCOMPARE(PyHost::call("unidecode", "unidecode", {"Çalışkan öğrenci"}),
                 Json("Caliskan ogrenci"));
    }

    void neededModulesImport_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QString>("folder");
        QTest::newRow("pycodestyle") << "pycodestyle"
                                     << "/usr/lib/python3/dist-packages/";
        QTest::newRow("vulture") << "vulture"
                                 << "/usr/lib/python3/dist-packages/";
        QTest::newRow("unidecode") << "unidecode"
                                   << "/usr/lib/python3/dist-packages/";
        QTest::newRow("tokenize") << "tokenize"
                                  << "/usr/lib/python3.11/";
        QTest::newRow("ast") << "ast"
                             << "/usr/lib/python3.11/";
        // json is a package, so its __file__ is the __init__.py inside a folder of its own.
        QTest::newRow("json") << "json"
                              << "/usr/lib/python3.11/json/";
    }

    void neededModulesImport()
    {
        QFETCH(QString, module);
        QFETCH(QString, folder);
        // __import__ is an expression, which evaluate() can take where an import statement would
        // be a syntax error.
        const Json file = PyHost::evaluate("__import__('" + module.toStdString() + "').__file__");
        QVERIFY2(QString::fromStdString(file.get<std::string>()).startsWith(folder),
                 file.dump().c_str());
    }

    void compileMatchesPython_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::newRow("valid") << QByteArray("def f(x):\n    return x * 2\nprint(f('ş'))\n");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("open bracket") << QByteArray("x = (1,\ny = 2\n");
        QTest::newRow("missing colon") << QByteArray("if x == 1\n    pass\n");
        QTest::newRow("unterminated string") << QByteArray("print('merhaba)\n");
        // The * is the tenth character but the twelfth byte, as ğ and ü take two bytes each. A
        // position counted in bytes would differ from Python's.
        QTest::newRow("after non-ascii") << QByteArray("ğ = 'ü' +* 2\n");
        QTest::newRow("indentation") << QByteArray("if True:\nprint(1)\n");
        QTest::newRow("tabs and blanks") << QByteArray("if True:\n        x = 1\n\ty = 2\n");
        QTest::newRow("return outside function") << QByteArray("return 5\n");
        // The length is given because the constructor would otherwise stop at the null byte; the
        // seven bytes include it and the newline.
        QTest::newRow("null byte") << QByteArray("x = 1\0\n", 7);
        // Decoding fails before anything is compiled, so the script answers from its second
        // handler, with a type and a message but no position.
        QTest::newRow("invalid utf-8") << QByteArray("x = '\xff'\n");
        // Both sides compile text that is already decoded, so the coding line must not change how
        // ş is read.
        QTest::newRow("coding line ignored") << QByteArray("# coding: latin-1\nx = 'ş'\n");
    }

    void compileMatchesPython()
    {
        QFETCH(QByteArray, source);
        const kelva::core::CompileResult result = PyHost::compile(source.toStdString());
        const Json expected = pythonCompile(source);
        QCOMPARE(result.ok, expected["ok"].get<bool>());
        if (result.ok)
            return;
        QCOMPARE(result.typeName, expected["type"].get<std::string>());
        QCOMPARE(result.message, expected["msg"].get<std::string>());
        // The script adds a position for syntax errors only; for other exceptions the type and
        // message are all there is to compare.
        if (!expected.contains("line"))
            return;
        // The script writes 0 for a position Python leaves out and an empty string for missing
        // text, so compile() must fill in the same values.
        QCOMPARE(result.line, expected["line"].get<int>());
        QCOMPARE(result.offset, expected["offset"].get<int>());
        QCOMPARE(result.endLine, expected["endLine"].get<int>());
        QCOMPARE(result.endOffset, expected["endOffset"].get<int>());
        QCOMPARE(result.text, expected["text"].get<std::string>());
    }

    void valuesCrossBothWays_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QByteArray>("expected");
        // Arguments and results are JSON texts, written with ' for ". The first row turns
        // a JSON text into Python objects and back, in member order.
        const auto row = [](const char *name, const char *function, const char *args,
                            const char *expected) {
            QTest::newRow(name) << QString(function) << QByteArray(args).replace('\'', '"')
                                << QByteArray(expected).replace('\'', '"');
        };
        row("json round trip", "json.loads",
            "['{\\'z\\': [1, 2.5, \\'ş😀\\', null, true], \\'a\\': {}}']",
            "{'z': [1, 2.5, 'ş😀', null, true], 'a': {}}");
        row("list arguments", "operator.add", "[[1, 'a'], [[]]]", "[1, 'a', []]");
        // Two code points, though the text has six bytes in UTF-8 and three units in UTF-16;
        // either of those lengths would show a wrong conversion.
        row("code points", "builtins.len", "['ğ😀']", "2");
        // Python rounds the quotient down, so -7 is -4 times 2 plus 1. The tuple comes back as an
        // array, since JSON has no tuples.
        row("tuple as list", "builtins.divmod", "[-7, 2]", "[-4, 1]");
        // The number is 2 to the 64th less 1, beyond a signed 64-bit integer, so it must cross as
        // unsigned both ways.
        row("largest unsigned", "operator.sub", "[18446744073709551615, 0]",
            "18446744073709551615");
    }

    void valuesCrossBothWays()
    {
        QFETCH(QString, function);
        QFETCH(QByteArray, args);
        QFETCH(QByteArray, expected);
        // Splits at the last dot, so a dotted module name stays whole: "json.loads" gives the
        // module json and the function loads.
        const int dot = function.lastIndexOf('.');
        const Json argList = Json::parse(args.toStdString());
        const Json result =
            PyHost::call(function.left(dot).toStdString(), function.mid(dot + 1).toStdString(),
                         std::vector<Json>(argList.begin(), argList.end()));
        // Members of an ordered object are compared in sequence, so 'a' before 'z' would fail the
        // first row.
        QCOMPARE(result, Json::parse(expected.toStdString()));
    }

    void pythonErrorsBecomeTyped_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("type");
        // An empty message means that only the type is checked.
        QTest::addColumn<QString>("message");
        QTest::newRow("missing module") << "__import__('kelva_no_such_module')"
                                        << "ModuleNotFoundError"
                                        << "No module named 'kelva_no_such_module'";
        QTest::newRow("raised") << "int('beş')"
                                << "ValueError"
                                << "invalid literal for int() with base 10: 'beş'";
        QTest::newRow("module exception") << "__import__('json').loads('{')"
                                          << "JSONDecodeError"
                                          << "Expecting property name enclosed in double quotes:"
                                             " line 1 column 2 (char 1)";
        // One more than the largest value that valuesCrossBothWays passes, so the two rows mark
        // both sides of the limit.
        QTest::newRow("too big") << "2 ** 64"
                                 << "OverflowError"
                                 << "";
        QTest::newRow("not convertible") << "object()"
                                         << "TypeError"
                                         << "";
        // Python's own json module would write the key as "1"; here the value is refused instead.
        QTest::newRow("int keys") << "{1: 2}"
                                  << "TypeError"
                                  << "keys must be str, not int";
        // append() returns None, so the "or" hands back the list, which by now contains itself.
        // The conversion must notice this and not recurse without end.
        QTest::newRow("cycle") << "(lambda a: a.append(a) or a)([])"
                               << "ValueError"
                               << "Circular reference detected";
        QTest::newRow("syntax") << "1 +"
                                << "SyntaxError"
                                << "";
    }

    void pythonErrorsBecomeTyped()
    {
        QFETCH(QString, expression);
        QFETCH(QString, type);
        QFETCH(QString, message);
        try {
            PyHost::evaluate(expression.toStdString());
            QFAIL("no exception");
        } catch (const PythonError &error) {
            QCOMPARE(QString::fromStdString(error.typeName()), type);
            if (!message.isEmpty())
                QCOMPARE(QString::fromStdString(error.message()), message);
        }
        // The interpreter is still usable and no exception is left pending.
        QCOMPARE(PyHost::evaluate("1 + 1"), Json(2));
    }

    void callerErrors()
    {
        try {
            PyHost::call("os.path", "no_such_function");
            QFAIL("no exception");
        } catch (const PythonError &error) {
            QCOMPARE(error.typeName(), std::string("AttributeError"));
            // what() joins the type and the message with a colon and a space.
            QCOMPARE(std::string(error.what()), "AttributeError: " + error.message());
        }
        try {
            PyHost::run("def fails():\n    raise KeyError('anahtar')\nfails()\n");
            QFAIL("no exception");
        } catch (const PythonError &error) {
            QCOMPARE(error.typeName(), std::string("KeyError"));
            // The traceback must name the function that raised, not only the line that called it.
            QVERIFY(error.traceback().find("in fails") != std::string::npos);
        }
        // SystemExit is only an exception here: the program goes on.
        QVERIFY_EXCEPTION_THROWN(PyHost::run("raise SystemExit(3)"), PythonError);
    }

    void snippetsShareMainNamespace()
    {
        // run() executes in __main__, so the function can be reached by that module name through
        // call() and directly by evaluate().
        PyHost::run("def double(x):\n    return x * 2\n");
        QCOMPARE(PyHost::call("__main__", "double", {21}), Json(42));
        QCOMPARE(PyHost::evaluate("double('ab')"), Json("abab"));
    }

    void definedModulesAreCallable()
    {
        // The module returns its own __name__, which shows that it was set to the name it was
        // defined under.
        PyHost::defineModule("_kelva_test_helpers", "import sys\n"
                                                    "def where():\n"
                                                    "    return __name__\n");
        QCOMPARE(PyHost::call("_kelva_test_helpers", "where"), Json("_kelva_test_helpers"));
        // Defining a name again must replace the module, not keep the first one.
        PyHost::defineModule("_kelva_test_helpers", "def where():\n    return 'replaced'\n");
        QCOMPARE(PyHost::call("_kelva_test_helpers", "where"), Json("replaced"));

        // The error in the module's body reaches the caller of defineModule, and a later call by
        // that name must fail as well.
        QVERIFY_EXCEPTION_THROWN(PyHost::defineModule("_kelva_test_broken", "x = 1 / 0\n"),
                                 PythonError);
        QVERIFY_EXCEPTION_THROWN(PyHost::call("_kelva_test_broken", "x"), PythonError);
    }

    void otherThreadsAreRefused()
    {
        bool refused = false;
        // The refusal is a std::logic_error and not a PythonError, since it is the caller's
        // mistake. It is caught inside the thread because an exception leaving a std::thread ends
        // the program.
        std::thread worker([&refused] {
            try {
                PyHost::evaluate("1");
            } catch (const std::logic_error &) {
                refused = true;
            }
        });
        worker.join();
        // Read only after join(), when the worker can no longer write it.
        QVERIFY(refused);
    }

    // The GIL is free between calls, so a thread that Python started gets on with its
    // work while the program is not in Python: here it writes a pipe that C++ waits on.
    void pythonThreadsRunBetweenCalls()
    {
        // The thread sleeps 50 ms first, so run() has normally returned before it writes, and the
        // write needs the GIL at a time when C++ is waiting.
        PyHost::run("import os, threading, time\n"
                    "pipe_r, pipe_w = os.pipe()\n"
                    "threading.Thread(target=lambda: (time.sleep(0.05), os.write(pipe_w, "
                    "b'x'))).start()\n");
        pollfd fd{PyHost::evaluate("pipe_r").get<int>(), POLLIN, 0};
        // If the host kept the GIL here, the thread could not go on and poll() would return 0
        // after 20 s.
        QCOMPARE(poll(&fd, 1, 20000), 1);
        // The byte has arrived, so the thread is done with the pipe and both ends can be closed.
        PyHost::run("os.close(pipe_r); os.close(pipe_w)");
    }

    void finalizesAtExit()
    {
        QTemporaryDir dir;
        const QString marker = dir.filePath("marker");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The value is both the signal to main() and the path of the file to write.
        env.insert(kChildVariable, marker);
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(child.waitForFinished(30000));
        // A crash while the interpreter shuts down would show here even if the hook and the output
        // had already done their part.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(child.readAllStandardOutput(), QByteArray("no newline at the end"));
        QFile file(marker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("finalized"));
    }

private:
    // Created with the test object, so the folder exists before initTestCase uses its path.
    QTemporaryDir m_shadow;
    QString m_oldCwd;
};

// Written out in place of the usual test macro, because the child run must be recognised before
// any test starts.
int main(int argc, char **argv)
{
    const QByteArray marker = qgetenv(kChildVariable);
    if (!marker.isEmpty())
        return runExitChild(marker);
    // Made before the test object and so destroyed after it; finalizesAtExit needs it for the path
    // of the executable.
    QCoreApplication app(argc, argv);
    TestPyHost test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pyhost.moc"
