// A Windows session's desktop lasts as long as the session, whose end comes
// as the end-session messages: there is no display connection to lose.

#include "app/DisplayLoss.h"

DisplayLoss QtDisplayLoss() {
    return {};
}
