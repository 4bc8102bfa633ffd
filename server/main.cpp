// kelvira-server: serves the game, or runs one administration command on its database.
#include "app/Admin.h"
#include "app/AppLog.h"
#include "app/ConsoleService.h"
#include "app/Control.h"
#include "app/Descriptors.h"
#include "app/HashPool.h"
#include "app/MetricsService.h"
#include "app/NetServer.h"
#include "app/Options.h"
#include "app/PgPeers.h"
#include "app/StopSignals.h"
#include "app/VerifyService.h"
#include "console/GameSettings.h"
#include "console/SettingsNotice.h"
#include "game/Dealer.h"
#include "game/Game.h"
#include "game/SeedChains.h"
#include "store/Checkpointer.h"
#include "store/Db.h"
#include "store/PgText.h"
#include "store/Schema.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QTextStream>
#include <QTimer>

#include <ctime>
#include <memory>
#include <optional>

int main(int argc, char** argv)
{
    game::preferUserSpaceRandom();
    store::keepFreedMemory();
    // Qt's own poll loop rather than GLib's, whose source bookkeeping costs every turn of the loop
    // (and a turn comes with almost every request). Nothing here needs GLib's main context.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2 && (arguments[1] == "--help" || arguments[1] == "-h")) {
        QTextStream(stdout) << app::usage();
        return 0;
    }
    app::Options options;
    if (const auto error = app::parseOptions(QCoreApplication::arguments(), options)) {
        QTextStream(stderr) << "kelvira-server: " << *error << "\n" << app::usage();
        return 2;
    }
    if (!options.command.isEmpty())
        return app::runAdmin(options);

    try {
        std::unique_ptr<store::Db> opened;
        try {
            opened = std::make_unique<store::Db>(options.db.toStdString());
            store::migrate(*opened);
            store::checkReady(*opened);
            // Every table's first chain is published before its first round.
            store::Transaction chains(*opened);
            game::makeMissingChains(*opened, static_cast<int64_t>(std::time(nullptr)));
            chains.commit();
        } catch (const store::DbError& e) {
            QTextStream(stderr) << "kelvira-server: cannot serve from the database "
                                << QString::fromStdString(store::pg::redacted(options.db.toStdString()))
                                << ": " << e.what() << "\n";
            return 1;
        }
        store::Db& db = *opened;
        // The log is copied back into the file on a thread of its own, never inside a commit
        // (SQLite only: PostgreSQL checkpoints on its own).
        std::optional<store::Checkpointer> checkpoints;
        if (db.dialect() == store::Dialect::Sqlite)
            checkpoints.emplace(db, options.db.toStdString());
        game::SodiumDealer dealer;
        app::NetServer net;
        // On PostgreSQL several processes may serve one database: they hear each other.
        std::unique_ptr<app::PgPeers> peers;
        game::Cluster cluster;
        if (db.dialect() == store::Dialect::Postgres) {
            peers = std::make_unique<app::PgPeers>(db, options.db.toStdString());
            cluster.peers = peers.get();
            cluster.processId = static_cast<int64_t>(QRandomGenerator::system()->generate64() >> 2) + 1;
        }
        game::Game game(
            db, net, dealer, [] { return static_cast<int64_t>(std::time(nullptr)); }, options.settings,
            cluster);
        QTimer alive;
        if (peers) {
            // Saved settings changed by any process or command: taken again from the database, as
            // after a reconnection of the listener, which may have missed such a notice.
            QObject::connect(peers.get(), &app::PgPeers::received, [&db, &game](const std::string& message) {
                if (console::isSettingsNotice(message))
                    console::reloadSavedSettings(db, game);
                else
                    game.fromPeer(message);
            });
            QObject::connect(peers.get(), &app::PgPeers::listenerReady,
                             [&db, &game] { console::reloadSavedSettings(db, game); });
            QObject::connect(&alive, &QTimer::timeout, [&game] { game.peersTick(); });
            alive.start(5000);
        }
        app::HashPool hashing(options.loginThreads);
        game.setPasswordCheck(&hashing);
        net.setGame(&game);
        net.setLimits(options.connections);
        // The console's connections come out of a budget of their own, beside the game's.
        app::fitDescriptorLimit(options.connections.total +
                                (options.console == "off" ? 0 : options.consoleLimits.connections));
        app::ControlServer control(game);
        control.serve(app::controlPath(options));
        app::ConsoleService operatorConsole(db, game, options);
        control.reloadSettings = [&db, &game] { console::reloadSavedSettings(db, game); };
        const auto metrics = app::startMetrics(options, db, game, hashing);
        const auto verify = app::startVerify(options);
        if (!net.listen(QHostAddress(options.listen), options.port)) {
            QTextStream(stderr) << "kelvira-server: cannot listen on " << options.listen << ":"
                                << options.port << ": " << net.errorString() << "\n";
            return 1;
        }
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&game] { game.tick(); });
        tick.start(options.tickSeconds * 1000);
        app::StopSignals stop;
        QObject::connect(&stop, &app::StopSignals::stopRequested, [&] {
            qCInfo(lcServer, "stopping: open rounds stay in the database");
            net.shutdown();
            game.leaveCluster();
            QCoreApplication::quit();
        });
        qCInfo(lcServer, "kelvira-server listening on %s:%u, database %s", qPrintable(options.listen),
               net.port(), store::pg::redacted(options.db.toStdString()).c_str());
        return QCoreApplication::exec();
    } catch (const std::exception& e) {
        QTextStream(stderr) << "kelvira-server: " << e.what() << "\n";
        return 1;
    }
}
