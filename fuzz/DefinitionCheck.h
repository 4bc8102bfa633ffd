#pragma once
// Reads a text through the definition of its word, as the receiving side does, and traps when
// composing what was read and reading that again does not give the same text: the two sides
// would then see different fields in one message.
#include "proto/Messages.h"

#include <string>
#include <string_view>

inline void checkThroughDefinition(msg::Direction direction, std::string_view text)
{
    msg::forEachDefinition([&]<class M>(const M&) {
        if (M::about.direction != direction)
            return;
        const std::optional<M> first = msg::read<M>(text);
        if (!first)
            return;
        const std::string once = msg::compose(*first);
        const std::optional<M> second = msg::read<M>(once);
        if (!second || msg::compose(*second) != once)
            __builtin_trap();
    });
}
