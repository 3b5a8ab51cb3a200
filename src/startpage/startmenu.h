#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace kelva::startpage {

// One entry of the start menu: its title, the line under it, its icon and the code on
// which the page acts.
struct StartMenuModel
{
    StartMenuModel(QString pMenuName, QString pMenuDesc, QString pMenuIcon, QString pMenuCode)
        : MenuName(std::move(pMenuName)),
          MenuDesc(std::move(pMenuDesc)),
          MenuIcon(std::move(pMenuIcon)),
          MenuCode(std::move(pMenuCode))
    {}

    QString MenuName;
    QString MenuDesc;
    QString MenuIcon;
    QString MenuCode;
};

// The start menu's fixed entries, in their order: example, new, open, skip.
struct StartMenuManager
{
    StartMenuManager();

    std::vector<StartMenuModel> menus;
};

// The help entry below the menu list (not one of `menus`).
StartMenuModel helpMenuItem();

} // namespace kelva::startpage
