#pragma once
// The process's limit of open descriptors, which bounds how many connections it can hold.

namespace app {

// Raises the soft limit of open descriptors to the hard one, and warns when even the hard limit
// is below what `connections` need (plus a few for the database and the event loop): accepting
// then pauses whenever descriptors run out.
void fitDescriptorLimit(int connections);

} // namespace app
