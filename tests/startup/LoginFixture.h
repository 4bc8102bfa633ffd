#pragma once
// A login form on a fresh context wired to the fake server, with its own instance lock.

#include "startup/frmLogin.h"

#include "support/ClientHarness.h"

#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class LoginFixture : public ::testing::Test
{
  protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }

    // Loads the login form as the program does, with the given command line.
    frmLogin& open(const QString& commandLine = {})
    {
        login = new frmLogin(h.ctx, commandLine);
        h.ctx.adoptWindow(login);
        login->instanceLockPath = lockDir.filePath(QStringLiteral("kelvira.lock"));
        login->Form_Load();
        login->show();
        return *login;
    }

    // Types into the boxes as a player would and presses the login button.
    void logIn(const QString& user, const QString& password);

    QTemporaryDir lockDir; // outlives the context, whose login form holds a lock in it
    ClientHarness h;
    frmLogin* login = nullptr;
};
