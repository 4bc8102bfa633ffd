#pragma once
// A ratio of sums (paid over bet) from independent rounds, with its 99 % confidence interval
// by the delta method, and a plain mean with its interval.

#include <cmath>
#include <cstdint>

namespace sim {

inline constexpr double Z99 = 2.5758293035489; // two-sided 99 % normal quantile

class Mean
{
  public:
    void add(double x)
    {
        ++n_;
        sum_ += x;
        squares_ += x * x;
    }
    int64_t count() const { return n_; }
    double mean() const { return n_ ? sum_ / static_cast<double>(n_) : 0; }
    // Half the width of the 99 % interval.
    double half() const
    {
        if (n_ < 2)
            return 0;
        const double n = static_cast<double>(n_);
        const double var = std::max(0.0, (squares_ - sum_ * sum_ / n) / (n - 1));
        return Z99 * std::sqrt(var / n);
    }

  private:
    int64_t n_ = 0;
    double sum_ = 0, squares_ = 0;
};

class Ratio
{
  public:
    void add(double paid, double bet)
    {
        ++n_;
        paid_ += paid;
        bet_ += bet;
        pp_ += paid * paid;
        bb_ += bet * bet;
        pb_ += paid * bet;
    }
    int64_t count() const { return n_; }
    double bet() const { return bet_; }
    double value() const { return bet_ > 0 ? paid_ / bet_ : 0; }
    // Half the width of the 99 % interval: the spread of paid - value * bet per round.
    double half() const
    {
        if (n_ < 2 || bet_ <= 0)
            return 0;
        const double n = static_cast<double>(n_);
        const double r = value();
        const double meanBet = bet_ / n;
        const double sumSq = pp_ - 2 * r * pb_ + r * r * bb_; // sum of (paid - r bet)^2
        const double var = std::max(0.0, sumSq / (n - 1));
        return Z99 * std::sqrt(var / n) / meanBet;
    }

  private:
    int64_t n_ = 0;
    double paid_ = 0, bet_ = 0, pp_ = 0, bb_ = 0, pb_ = 0;
};

} // namespace sim
