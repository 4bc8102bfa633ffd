#include "proto/Messages.h"

namespace msg {

namespace {
template <Definition M> DefinitionInfo infoOf()
{
    DefinitionInfo d{M::about.word, M::about.direction, M::about.meaning, M::about.least, {}};
    std::apply(
        [&](const auto&... f) {
            (d.fields.push_back(FieldInfo{f.name, f.kind, f.low, f.high}), ...);
        },
        M::fields);
    return d;
}
} // namespace

const std::vector<DefinitionInfo>& definitions()
{
    static const std::vector<DefinitionInfo> all = [] {
        std::vector<DefinitionInfo> out;
        forEachDefinition([&]<class M>(const M&) { out.push_back(infoOf<M>()); });
        return out;
    }();
    return all;
}

const DefinitionInfo* findDefinition(Direction direction, std::string_view word)
{
    for (const DefinitionInfo& d : definitions())
        if (d.direction == direction && word == d.word)
            return &d;
    return nullptr;
}

} // namespace msg
