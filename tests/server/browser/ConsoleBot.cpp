// A player for the console's browser test, driven line by line on standard input:
//   login NAME PASSWORD | send TEXT | wait WORD | ask WORD TEXT
// Each command prints one line: the text that came (or "timeout", "closed", "sent").
#include "bot/SyncClient.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: console_bot HOST PORT\n";
        return 2;
    }
    bot::SyncClient client;
    if (!client.connectTo(QString::fromUtf8(argv[1]), static_cast<quint16>(std::stoi(argv[2])))) {
        std::cout << "no connection" << std::endl;
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
        std::optional<std::string> answer;
        if (command == "login") {
            const size_t s = rest.find(' ');
            answer = client.login(rest.substr(0, s), rest.substr(s + 1));
        } else if (command == "send") {
            client.send(rest);
            answer = "sent";
        } else if (command == "wait") {
            answer = client.waitFor(rest, 15000);
        } else if (command == "ask") {
            const size_t s = rest.find(' ');
            answer = client.ask(rest.substr(s + 1), rest.substr(0, s), 15000);
        }
        std::string out = answer.value_or(client.isClosed() ? "closed" : "timeout");
        for (char& c : out)
            if (c == '\r' || c == '\n')
                c = '|';
        std::cout << out << std::endl;
    }
    return 0;
}
