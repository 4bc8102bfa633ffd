#pragma once
// The tables of the player services: registration data, reset requests, the password-change
// lock, withdrawals, deposit confirmations, the bonus credit and chat lines.

namespace store {

class Db;

// One migration step; runs inside the migration's transaction.
void addServiceTables(Db& db);

// Operator replies remember whether the player has been shown them; a reply to a player who is
// offline waits for the next login. Earlier lines count as shown.
void addChatDelivery(Db& db);

// Every registration attempt, answered or refused, counts towards the limit of its address.
void addRegistrationAttempts(Db& db);

} // namespace store
