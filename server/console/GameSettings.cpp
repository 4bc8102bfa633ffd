/*
 * Reads, checks and stores the settings that can change at run time, all driven by one table. A
 * row's member pointer says which field of the settings it reaches and how its text converts. A
 * new value passes setSettingValue first and is then saved as text under the row's key; at start
 * the saved texts go through the same check again.
 */
#include "console/GameSettings.h"

#include "game/ReturnCap.h"
#include "store/SavedSettings.h"

#include <charconv>

namespace console {

namespace {

using S = game::Settings;

// Takes the text only when from_chars reads all of it: "12a" stops early, " 12" and "+12" fail at
// the first character, and a number beyond 64 bits gives an error.
std::optional<int64_t> wholeNumber(const std::string& text)
{
    int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, v);
    if (text.empty() || error != std::errc() || at != end)
        return std::nullopt;
    return v;
}

} // namespace

const std::vector<EditableSetting>& editableSettings()
{
    // Built once and never changed, so pointers to its rows stay valid. The limits of a time row
    // are in minutes, as typed, though its field holds seconds.
    static const std::vector<EditableSetting> all = {
        {"rtp_percent", "Return to player (%)", &S::rtpPercent, nullptr, nullptr, game::LowestRtpPercent,
         game::HighestRtpPercent},
        {"chat_lines_per_minute", "Baris chat per pemain per menit", &S::chatLinesPerMinute, nullptr, nullptr,
         1, 1000},
        {"registrations_per_hour", "Pendaftaran per alamat per jam (0: tutup)", &S::registrationsPerHour,
         nullptr, nullptr, 0, 1000},
        {"login_checks", "Pemeriksaan sandi sekaligus", &S::loginChecks, nullptr, nullptr, 1, 256},
        {"login_checks_per_address", "Pemeriksaan sandi sekaligus per alamat", &S::loginChecksPerAddress,
         nullptr, nullptr, 1, 256},
        {"login_queue", "Login yang menunggu giliran", &S::loginQueue, nullptr, nullptr, 1, 100000},
        {"login_failures_per_address", "Login gagal per alamat dalam 10 menit", &S::loginFailuresPerAddress,
         nullptr, nullptr, 1, 100000},
        {"idle_minutes", "Menit tanpa putaran sebelum peringatan", nullptr, &S::idleSeconds, nullptr, 1,
         10080},
        {"hang_minutes", "Menit kredit tergantung sebelum kembali ke saldo", nullptr, &S::hangSeconds,
         nullptr, 1, 525600},
        {"deposit_bank", "Bank rekening deposit", nullptr, nullptr, &S::depositBank, 0, 30},
        {"deposit_holder", "Nama pemilik rekening deposit", nullptr, nullptr, &S::depositHolder, 0, 50},
        {"deposit_account", "Nomor rekening deposit (kosong: tidak dikirim)", nullptr, nullptr,
         &S::depositAccount, 0, 30},
    };
    return all;
}

// Null for a key that is not in the table, so only listed settings can be reached by name.
const EditableSetting* findEditableSetting(const std::string& key)
{
    for (const EditableSetting& s : editableSettings())
        if (key == s.key)
            return &s;
    return nullptr;
}

std::string settingValue(const game::Settings& settings, const EditableSetting& s)
{
    if (s.whole)
        return std::to_string(settings.*s.whole);
    // Whole minutes only: 90 seconds reads as "1".
    if (s.minutes)
        return std::to_string(settings.*s.minutes / 60);
    return settings.*s.text;
}

bool setSettingValue(game::Settings& settings, const EditableSetting& s, const std::string& value)
{
    if (s.text) {
        // The length counts bytes, not characters. A text that fieldText would alter is refused,
        // not stored in altered form.
        if (value.size() > static_cast<size_t>(s.max) || game::fieldText(value, value.size()) != value)
            return false;
        settings.*s.text = value;
        return true;
    }
    const std::optional<int64_t> v = wholeNumber(value);
    if (!v || *v < s.min || *v > s.max)
        return false;
    // The range check above comes before the narrowing to int and the multiplication. For
    // idle_minutes "15" lies within 1 to 10080 and is stored as 900; settingValue gives "15" back.
    if (s.whole)
        settings.*s.whole = static_cast<int>(*v);
    else
        settings.*s.minutes = *v * 60;
    return true;
}

void saveSettingValue(store::Db& db, const EditableSetting& s, const std::string& value)
{
    store::saveSetting(db, s.key, value);
}

// A key with no saved value, or one whose value is refused, keeps what settings already held.
void applySavedSettings(store::Db& db, game::Settings& settings)
{
    for (const EditableSetting& s : editableSettings())
        if (const std::optional<std::string> value = store::findSetting(db, s.key))
            setSettingValue(settings, s, *value);
}

// Works on a copy and hands it over once, after every saved value is in.
void applySavedSettings(store::Db& db, game::Game& game)
{
    game::Settings settings = game.settings();
    applySavedSettings(db, settings);
    game.setSettings(std::move(settings));
}

} // namespace console
