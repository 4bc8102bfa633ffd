/*
 * Lists the editable game settings or changes one of them. Both commands start from a copy of the
 * configured settings with the saved changes laid over it, so the values shown and audited are the
 * effective ones. A change is checked on that copy, then saved, audited and announced in one
 * transaction. Only after the commit is a running server asked to take it, and only when the
 * database is not PostgreSQL, where the announcement does that work.
 */
#include "app/SettingsAdmin.h"

#include "app/Control.h"
#include "console/GameSettings.h"
#include "console/OperatorActions.h"
#include "console/SettingsNotice.h"
#include "store/Audit.h"
#include "store/Db.h"

#include <QTextStream>

namespace app {

using console::announceSettings;
using console::applySavedSettings;
using console::EditableSetting;
using console::editableSettings;
using console::findEditableSetting;
using console::saveSettingValue;
using console::setSettingValue;
using console::settingValue;

std::optional<int> runSettingsAdmin(const Options& o, store::Db& db, int64_t now)
{
    const QStringList& c = o.command;
    if (c.value(0) == "settings" && c.size() == 1) {
        game::Settings settings = o.settings;
        applySavedSettings(db, settings);
        for (const EditableSetting& s : editableSettings())
            QTextStream(stdout) << s.key << " = " << QString::fromStdString(settingValue(settings, s))
                                << "\n";
        return 0;
    }
    if (c.value(0) != "setting")
        return std::nullopt;
    // A wrong word count and an unknown key both give null, so they share the usage message.
    const EditableSetting* s = c.size() == 3 ? findEditableSetting(c[1].toStdString()) : nullptr;
    if (!s) {
        QTextStream(stderr) << "kelvira-server: usage:\n" << settingsUsage();
        return 1;
    }
    game::Settings settings = o.settings;
    applySavedSettings(db, settings);
    const std::string before = settingValue(settings, *s);
    if (!setSettingValue(settings, *s, c[2].toStdString())) {
        QTextStream(stderr)
            << "kelvira-server: " << s->key
            << (s->text ? QString(" takes at most %1 characters, without ; or control characters").arg(s->max)
                        : QString(" takes a whole number from %1 to %2").arg(s->min).arg(s->max))
            << "\n";
        return 1;
    }
    // Read back from the settings instead of using the typed word, so the stored and audited text
    // is the value in the form settingValue gives it. A change from 5 to 10 is audited as "5 ->
    // 10".
    const std::string after = settingValue(settings, *s);
    // Saving, audit row and announcement stand or fall together: without the commit no process
    // hears of a value that was not kept.
    store::Transaction tx(db);
    saveSettingValue(db, *s, after);
    store::audit(db, console::CommandLine, "setting", s->key, before + " -> " + after, now);
    announceSettings(db);
    tx.commit();
    QTextStream out(stdout);
    out << s->key << " = " << QString::fromStdString(after);
    if (db.dialect() == store::Dialect::Postgres) {
        out << ": saved; every running process of the database uses it now, the others when they "
               "start\n";
        return 0;
    }
    // Pushed after the commit, so the server finds the new value when it reads the database. Any
    // result but Sent is reported as saved for the next start.
    const bool running = app::push(app::controlPath(o), {"settings"}) == app::PushResult::Sent;
    out << (running ? ": the running server uses it now\n" : ": saved, the server uses it when it starts\n");
    return 0;
}

QString settingsUsage()
{
    QString keys;
    for (const EditableSetting& s : editableSettings())
        keys += QString(keys.isEmpty() ? "" : ", ") + s.key;
    return "  kelvira-server [--db FILE] settings | setting KEY VALUE   (KEY one of " + keys + ")\n";
}

} // namespace app
