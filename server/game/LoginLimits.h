#pragma once
// Login attempts per address: how many are being checked right now (more wait for their turn,
// so one client cannot keep the hashing threads to itself), and the failures of the last ten
// minutes (past the limit its attempts are refused without a password check).

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>

namespace game {

class LoginLimits
{
  public:
    LoginLimits(int checksPerAddress, int failuresPerAddress)
        : checksPerAddress_(checksPerAddress), failuresPerAddress_(failuresPerAddress)
    {}

    // True when a new attempt from the address must be refused now.
    bool locked(const std::string& address, int64_t now);
    // True when another check for the address may start now.
    bool mayStart(const std::string& address) const;
    void checkStarted(const std::string& address);
    void checkEnded(const std::string& address, bool failed, int64_t now);

    static constexpr int64_t FailureWindow = 600; // seconds a failure counts against its address

  private:
    struct Address
    {
        int checking = 0;
        std::deque<int64_t> failures; // oldest first
    };
    void forget(const std::string& address, int64_t now);

    int checksPerAddress_;
    int failuresPerAddress_;
    std::unordered_map<std::string, Address> addresses_;
};

} // namespace game
