#pragma once
// A real kelvira-server started for the test and the client's login window loaded against it,
// as the program loads it.

#include "app/AccountWays.h"
#include "proto/VeskEncrypt.h"
#include "startup/frmLogin.h"
#include "support/ContextHarness.h"
#include "support/ServerProcess.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

class LoginWindowE2E : public ::testing::Test
{
  protected:
    ServerProcess server;
    QTemporaryDir lockDir;
    ContextHarness h;
    frmLogin* login = nullptr;

    // Starts the server (after any users the test added) and loads the login window.
    void startAndOpenLogin()
    {
        m_VeskEncrypt::InitTables();
        ASSERT_TRUE(server.start()) << server.output().toStdString();
        h.ctx.g.ServerHost = "127.0.0.1";
        h.ctx.g.ServerPort = server.port();
        login = new frmLogin(h.ctx, {});
        h.ctx.adoptWindow(login);
        login->instanceLockPath = lockDir.filePath(QStringLiteral("kelvira.lock"));
        app::wireLoginForm(h.ctx, *login);
        login->Form_Load();
        login->show();
    }
};
