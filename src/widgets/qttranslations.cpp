#include "widgets/qttranslations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kelva::widgets {

namespace {

// The few texts of Qt's dialogs that Qt's Turkish file leaves in English.
class MissingQtTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation)
        Q_UNUSED(n)
        static const QHash<QString, QString> texts{
            {QStringLiteral("QFontDialog\nStri&keout"), QStringLiteral("Üs&tü çizili")},
        };
        return texts.value(QLatin1String(context) + QLatin1Char('\n') + QLatin1String(sourceText));
    }
};

} // namespace

bool installQtTranslations(QCoreApplication &app)
{
    auto *translator = new QTranslator(&app);
    // qtbase_tr_TR.qm, else qtbase_tr.qm.
    const bool loaded = translator->load(QLocale(QLocale::Turkish, QLocale::Turkey),
                                         QStringLiteral("qtbase"), QStringLiteral("_"),
                                         QLibraryInfo::location(QLibraryInfo::TranslationsPath));
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // Asked before Qt's file, which holds some of these texts untranslated.
    QCoreApplication::installTranslator(new MissingQtTexts(&app));
    return loaded;
}

} // namespace kelva::widgets
