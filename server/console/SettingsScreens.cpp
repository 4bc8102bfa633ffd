// The game settings an admin changes: all given in one form, all checked before any is kept.
#include "console/Console.h"
#include "console/GameSettings.h"
#include "console/Html.h"
#include "console/SettingsNotice.h"

namespace console {

namespace {

// Builds one input for each editable setting, named by its key, which save() uses to find the
// value again. For a text setting max is the greatest length; for a number min and max are the
// bounds.
Response settings(const Context& c)
{
    const game::Settings now = c.current();
    QString fields;
    for (const EditableSetting& s : editableSettings()) {
        const QString key = QString::fromLatin1(s.key);
        const QString range = s.text ? QString("maxlength=\"%1\"").arg(s.max)
                                     : QString("type=\"number\" min=\"%1\" max=\"%2\"").arg(s.min).arg(s.max);
        fields += "<label>" + esc(QString::fromUtf8(s.label)) + " <input name=\"" + key + "\" " + range +
                  " value=\"" + esc(settingValue(now, s)) + "\"></label><br>";
    }
    return c.page(
        "Pengaturan",
        "<p>Berlaku segera dan tetap setelah server dijalankan ulang (mengalahkan berkas "
        "konfigurasi).</p>" +
            form("/settings", QString::fromStdString(c.session.csrf), {}, fields + button("Simpan")));
}

// Works on a copy of the current settings and writes nothing until every field has passed, so one
// bad value leaves all settings as they were.
Response save(const Context& c)
{
    game::Settings changed = c.current();
    // Holds pointers to the entries of editableSettings() with their old values, so those entries
    // have to outlive both loops.
    std::vector<std::pair<const EditableSetting*, std::string>> changes;
    for (const EditableSetting& s : editableSettings()) {
        const QString key = QString::fromLatin1(s.key);
        if (!c.request.hasField(key))
            continue; // not given: unchanged
        const std::string value = c.request.field(key).trimmed().toStdString();
        // Has to be read before setSettingValue() overwrites the value in the copy.
        const std::string before = settingValue(changed, s);
        if (!setSettingValue(changed, s, value))
            return Context::done("/settings",
                                 "Tidak disimpan: " + QString::fromUtf8(s.label) +
                                     (s.text ? QString(" paling banyak %1 karakter tanpa \";\"").arg(s.max)
                                             : QString(" dari %1 sampai %2").arg(s.min).arg(s.max)) +
                                     ".");
        if (value != before)
            changes.emplace_back(&s, before);
    }
    for (const auto& [s, before] : changes) {
        // Read back from the copy, so the saved and audited value is the one the settings now
        // hold; a change from 5 to 8 is audited as "5 -> 8".
        const std::string after = settingValue(changed, *s);
        saveSettingValue(c.db, *s, after);
        c.audit("setting", QString::fromLatin1(s->key), QString::fromStdString(before + " -> " + after));
    }
    // Comes before the commit because the notice belongs to the transaction that saves the
    // settings.
    if (!changes.empty())
        announceSettings(c.db);
    c.commit();
    // The running game takes the new settings only after the commit, so it does not run on values
    // that failed to be saved.
    if (!changes.empty())
        c.game.call<bool>([changed](game::Game& g) {
            g.setSettings(changed);
            return true;
        });
    return Context::done("/settings", changes.empty()
                                          ? QString("Tidak ada yang berubah.")
                                          : QString("%1 pengaturan disimpan.").arg(changes.size()));
}

} // namespace

void addSettingsScreens(std::vector<Route>& routes)
{
    routes.push_back({"GET", "/settings", settings, true});
    routes.push_back({"POST", "/settings", save, true});
}

} // namespace console
