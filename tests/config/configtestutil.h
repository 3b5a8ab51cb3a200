#pragma once

#include "config/configerror.h"

#include <QtTest>

#include <functional>

// Checks that the call throws ConfigError of the given kind.
inline bool throwsConfigError(const std::function<void()> &call,
                              kelva::config::ConfigError::Kind kind)
{
    try {
        call();
    } catch (const kelva::config::ConfigError &e) {
        if (e.kind() != kind)
            qWarning() << "wrong kind of ConfigError:" << e.message();
        return e.kind() == kind;
    }
    return false;
}

// Checks that the call throws ConfigError of any kind.
inline bool throwsAnyConfigError(const std::function<void()> &call)
{
    try {
        call();
    } catch (const kelva::config::ConfigError &) {
        return true;
    }
    return false;
}

#define QVERIFY_THROWS_CONFIG_ERROR(call) QVERIFY(throwsAnyConfigError([&] { (void)(call); }))

#define QVERIFY_CONFIG_ERROR(call, kind)                                                           \
    QVERIFY(throwsConfigError([&] { (void)(call); }, kelva::config::ConfigError::Kind::kind))
