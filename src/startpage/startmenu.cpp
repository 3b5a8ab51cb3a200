/*
 * Holds the fixed entries of the start menu. The page copies the fourth text of each entry into
 * its list row, and StartPage::runMenuCode compares it literally, so a code changed here has to
 * change there too.
 */
#include "startpage/startmenu.h"

namespace kelva::startpage {

StartMenuManager::StartMenuManager()
{
    menus = {
        {QStringLiteral("Örnek Uygulama"), QStringLiteral("Merhaba Dünya uygulaması oluştur"),
         QStringLiteral(":/icon/images/pythonstart.png"), QStringLiteral("example")},
        {QStringLiteral("Yeni"), QStringLiteral("Boş Python dosyası oluştur"),
         QStringLiteral(":/icon/images/addfile.png"), QStringLiteral("new")},
        {QStringLiteral("Aç"), QStringLiteral("Mevcut Python Dosyası Aç"),
         QStringLiteral(":/icon/images/openfile.png"), QStringLiteral("open")},
        {QStringLiteral("Atla"), QStringLiteral("Editör Ekranını Aç"),
         QStringLiteral(":/icon/images/skip.png"), QStringLiteral("skip")},
    };
}

// The page builds a separate row from this and handles its clicks through an event filter.
StartMenuModel helpMenuItem()
{
    return {QStringLiteral("Yardım"), QStringLiteral("Kelva Yardım"),
            QStringLiteral(":/icon/images/help.png"), QStringLiteral("help")};
}

} // namespace kelva::startpage
