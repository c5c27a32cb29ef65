/*
 * Builds the session on the first call and returns that same object afterwards.
 */
#include "platform/library/session.hpp"

namespace nomina {

Session& session() {
    static Session current;
    return current;
}

} // namespace nomina
