#pragma once
// The running game as the console reaches it. The console serves from a thread of its own, so a
// call on the game is queued to the game's thread and the console waits for its outcome, a few
// seconds at most (nothing when the game does not answer in time). Without a home object (tests
// that run the console on the game's thread) a call runs at once.
// A call's work runs later than the wait when the game is slow: it takes what it needs by value.

#include "game/Game.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>

namespace console {

class GameLink
{
  public:
    static constexpr std::chrono::seconds Wait{5};

    GameLink() = default;
    // home lives on the game's thread (null: the caller's thread is the game's). Not explicit:
    // the console's tests hand it the game itself.
    GameLink(game::Game* game, QObject* home = nullptr) : game_(game), home_(home) {}
    bool present() const { return game_ != nullptr; }

    template <class R> std::optional<R> call(std::function<R(game::Game&)> work) const
    {
        if (!game_)
            return std::nullopt;
        if (!home_ || QThread::currentThread() == home_->thread())
            return work(*game_);
        auto outcome = std::make_shared<std::promise<R>>();
        std::future<R> future = outcome->get_future();
        QMetaObject::invokeMethod(
            home_,
            [outcome, work = std::move(work), game = game_] {
                try {
                    outcome->set_value(work(*game));
                } catch (...) {
                    outcome->set_exception(std::current_exception());
                }
            },
            Qt::QueuedConnection);
        if (future.wait_for(Wait) != std::future_status::ready)
            return std::nullopt;
        return future.get();
    }

  private:
    game::Game* game_ = nullptr;
    QObject* home_ = nullptr;
};

} // namespace console
