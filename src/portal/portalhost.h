#pragma once

#include <QString>

namespace kelva::config {
class Settings;
}

namespace kelva::portal {

// What the portal session needs of the main window: the session token lives there,
// because the exam list and the cloud commands send it with every call.
class PortalHost
{
public:
    virtual ~PortalHost() = default;
    virtual void setToken(const QString &token) = 0;
    // Sign-out: nobody holds a token any more.
    virtual void clearToken() {}
    // The exam icon and list are fetched anew after a sign-in or a sign-out.
    virtual void refreshExams() {}
    // A program downloaded from the cloud box is opened in a tab.
    virtual void openProgram(const QString &path) { (void)path; }
    // A download from the cloud box has written `path`; open tabs of it follow.
    virtual void programDownloaded(const QString &path) { (void)path; }
    // The program's settings (portal address, fonts).
    virtual config::Settings &settings() = 0;
};

} // namespace kelva::portal
