#include "app/AppContext.h"

#include "app/Catalogue.h"

#include "net/Connection.h"
#include "startup/MsgBoxKu.h"
#include "table/TableGame.h"

#include <chrono>

AppContext::AppContext(QObject* parent)
    : QObject(parent),
      rng_(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
    // Assembled now, so a message without its handler stops the program at its start, not when
    // the first message arrives.
    MessageHandler::catalogue();
}

AppContext::~AppContext()
{
    // The connection closes quietly first: a socket torn down with the hidden form would
    // report its close to a form that is half gone.
    if (temp_)
        temp_->shutDown();
    // Then the windows, while the connection form and the table still exist.
    while (!windows_.empty()) {
        // A window already deleted elsewhere reads as null through its QPointer, and deleting null
        // does nothing. The window adopted last goes first.
        delete windows_.back().data();
        windows_.pop_back();
    }
}

void AppContext::adoptWindow(QWidget* window)
{
    if (window)
        windows_.emplace_back(window);
}

frmTemp& AppContext::temp()
{
    if (!temp_)
        temp_ = std::make_unique<frmTemp>(*this);
    return *temp_;
}

TableGame& AppContext::table()
{
    if (!table_)
        table_ = std::make_unique<TableGame>(*this);
    return *table_;
}

double AppContext::rnd()
{
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
}

void AppContext::endProgram()
{
    if (ended_)
        return;
    // Set before anything is stopped, so a call that comes back here from shutDown or the quit
    // hook returns at once.
    ended_ = true;
    // Tests the pointers directly, because temp() and table() would build the objects just to stop
    // them.
    if (temp_)
        temp_->shutDown();
    if (table_)
        table_->stopTimers();
    if (quitHook)
        quitHook();
}

void AppContext::dispatch(const std::string& text)
{
    MessageHandler::Dispatch(*this, text);
}

void AppContext::reportTrouble(ConnectionTrouble trouble)
{
    switch (trouble) {
    case ConnectionTrouble::Refused:
        MsgBoxKu::ShowBox(*this, "Tidak dapat terkoneksi, silakan periksa koneksi internet Anda",
                          MsgBoxKu::Critical, "Error");
        break;
    case ConnectionTrouble::Lost:
        MsgBoxKu::ShowBox(*this, "Koneksi terputus", MsgBoxKu::Critical, "Error");
        break;
    case ConnectionTrouble::IdleTimeout:
        MsgBoxKu::ShowBox(*this, "Gantung coin lewat batas waktu yang ditentukan", MsgBoxKu::Information,
                          "Gantung Coin");
        break;
    }
}

bool AppContext::loginWindowShown() const
{
    return loginWindow && loginWindow->isVisible();
}

bool AppContext::tableWindowShown() const
{
    return tableWindow && tableWindow->isVisible();
}

void AppContext::enableTableWindow()
{
    if (tableWindow)
        tableWindow->setEnabled(true);
}
