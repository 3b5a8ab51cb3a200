#pragma once

#include <QString>

namespace kelva::portal {

// What the portal session needs of the main window: the session token lives there,
// because the exam list and the cloud commands send it with every call.
class PortalHost
{
public:
    virtual ~PortalHost() = default;
    virtual void setToken(const QString &token) = 0;
};

} // namespace kelva::portal
