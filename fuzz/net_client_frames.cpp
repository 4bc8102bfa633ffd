// Arbitrary bytes from the server: cut into reads, reassembled into frames, deciphered and
// dispatched to the client's handlers (each reads its message through its definition). Nothing
// may crash, hang or read out of bounds.
#include "DefinitionCheck.h"
#include "app/AppContext.h"
#include "app/Catalogue.h"
#include "net/Connection.h"
#include "net/Dispatcher.h"
#include "proto/Frame.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
QApplication* app = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    app = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AppContext ctx;
    ctx.boxPresenter = [](const BoxRequest&) { return 1; };
    ctx.g.UserName = "budi";
    frmTemp& temp = ctx.temp();

    // The first byte says how long the reads are; the rest is the stream.
    if (size == 0)
        return 0;
    const size_t readSize = 1 + data[0] % 64;
    const char* stream = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;
    for (size_t pos = 0; pos < length && !ctx.programEnded(); pos += readSize)
        temp.receive(stream + pos, std::min(readSize, length - pos));

    // The same bytes as one message text, and as the payload of a well-formed frame.
    AppContext direct;
    direct.boxPresenter = [](const BoxRequest&) { return 1; };
    const std::string text(stream, length);
    checkThroughDefinition(msg::Direction::ToClient, text);
    MessageHandler::Dispatch(direct, text);
    (void)frame::Encode(text, 1);
    return 0;
}
